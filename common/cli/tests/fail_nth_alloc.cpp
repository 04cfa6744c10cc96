// A library preloaded into a program (LD_PRELOAD) that fails one of its
// allocation calls, to see what the program answers when memory runs out
// just there and nowhere else:
//   FAIL_ALLOC_AT=N      the Nth call of malloc, calloc, realloc, memalign,
//                        aligned_alloc, posix_memalign, valloc or pvalloc,
//                        counted from 1, answers no memory (ENOMEM); none
//                        when 0 or unset
//   FAIL_ALLOC_SIZE=S    counts only the calls that ask for S bytes, to
//                        reach one block of a program as large as a
//                        virtual machine
//   FAIL_ALLOC_REPORT=F  writes "calls C live L by E" to file F when the
//                        program ends: C the calls made, L the blocks
//                        allocated and not freed, E "exit" once the
//                        program's own destructors ran, or "_exit" where it
//                        ended at once (as where memory runs out), its
//                        blocks still held
// A program that calls a library through a virtual machine, which allocates
// on threads of its own all along, counts one call instead: between
// FailAllocArm(n) and FailAllocDisarm() the calls of the arming thread alone
// are counted, from 1, and the nth answers no memory (none when 0), whatever
// the settings above say; FailAllocDisarm answers the calls counted. A
// caller finds both by dlsym, so that it runs without this library too.
// Every call goes on to glibc's own allocator, which supports being
// replaced so.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
void __libc_free(void*);
}

namespace {

unsigned long g_calls = 0;
long g_live = 0;
unsigned long g_sized = 0;
unsigned long g_failAt = 0;
const char* g_size = nullptr;
size_t g_failSize = 0;
bool g_read = false;

// The window of the arming thread, in static TLS: reaching it allocates
// nothing, where a TLS block made on demand would call malloc.
[[gnu::tls_model("initial-exec")]] thread_local bool t_armed = false;
[[gnu::tls_model("initial-exec")]] thread_local unsigned long t_windowCalls = 0;
[[gnu::tls_model("initial-exec")]] thread_local unsigned long t_windowFailAt = 0;

// The settings are read at the first call, before anything else can run:
// getenv allocates nothing.
void ReadSettings() {
  if (g_read) return;
  const char* at = std::getenv("FAIL_ALLOC_AT");
  g_failAt = at != nullptr ? std::strtoul(at, nullptr, 10) : 0;
  g_size = std::getenv("FAIL_ALLOC_SIZE");
  g_failSize = g_size != nullptr ? std::strtoul(g_size, nullptr, 10) : 0;
  g_read = true;
}

// Counts one call for n bytes; true when it is the one to fail.
bool Refuse(size_t n) {
  ReadSettings();
  if (t_armed) {
    __atomic_add_fetch(&g_calls, 1, __ATOMIC_RELAXED);
    if (++t_windowCalls != t_windowFailAt) return false;
    errno = ENOMEM;
    return true;
  }
  unsigned long call = __atomic_add_fetch(&g_calls, 1, __ATOMIC_RELAXED);
  if (g_size != nullptr) {
    if (n != g_failSize) return false;
    call = __atomic_add_fetch(&g_sized, 1, __ATOMIC_RELAXED);
  }
  if (call != g_failAt) return false;
  errno = ENOMEM;
  return true;
}

void* Counted(void* block) {
  if (block != nullptr) __atomic_add_fetch(&g_live, 1, __ATOMIC_RELAXED);
  return block;
}

// Written with system calls alone: the report may come where memory ran out.
void Report(const char* end) {
  const char* path = std::getenv("FAIL_ALLOC_REPORT");
  if (path == nullptr) return;
  char line[80];
  const int n =
      std::snprintf(line, sizeof line, "calls %lu live %ld by %s\n", __atomic_load_n(&g_calls, __ATOMIC_RELAXED),
                    __atomic_load_n(&g_live, __ATOMIC_RELAXED), end);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (n > 0) {
    const ssize_t ignored = write(fd, line, static_cast<size_t>(n));
    (void)ignored;
  }
  close(fd);
}

// Runs after the program's own destructors: this library is the first
// loaded, so the last finished.
struct AtEnd {
  ~AtEnd() { Report("exit"); }
} g_atEnd;

}  // namespace

extern "C" {

void FailAllocArm(unsigned long n) {
  t_windowCalls = 0;
  t_windowFailAt = n;
  t_armed = true;
}

unsigned long FailAllocDisarm(void) {
  t_armed = false;
  return t_windowCalls;
}

void* malloc(size_t n) { return Refuse(n) ? nullptr : Counted(__libc_malloc(n)); }

void* calloc(size_t count, size_t n) { return Refuse(count * n) ? nullptr : Counted(__libc_calloc(count, n)); }

void* realloc(void* p, size_t n) {
  if (Refuse(n)) return nullptr;
  void* q = __libc_realloc(p, n);
  // realloc(p, 0) frees p; realloc(nullptr, n) allocates.
  if (p == nullptr) return Counted(q);
  if (q == nullptr && n == 0) __atomic_sub_fetch(&g_live, 1, __ATOMIC_RELAXED);
  return q;
}

void* memalign(size_t alignment, size_t n) { return Refuse(n) ? nullptr : Counted(__libc_memalign(alignment, n)); }

void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }

int posix_memalign(void** out, size_t alignment, size_t n) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, n);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(size_t n) { return Refuse(n) ? nullptr : Counted(__libc_valloc(n)); }

void* pvalloc(size_t n) { return Refuse(n) ? nullptr : Counted(__libc_pvalloc(n)); }

void free(void* p) {
  if (p == nullptr) return;
  __atomic_sub_fetch(&g_live, 1, __ATOMIC_RELAXED);
  __libc_free(p);
}

// A program that ends at once, as where memory runs out, reports too.
[[noreturn]] void _exit(int status) {
  Report("_exit");
  for (;;) syscall(SYS_exit_group, status);
}

}  // extern "C"
