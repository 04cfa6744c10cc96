#pragma once

#include <cutils/list.h>

#include <cstdint>

// A service stays registered for the life of the daemon; these bits say
// where it is in its start, run, exit, restart round.
inline constexpr uint32_t SERVICE_DISABLED = 0x01;    // executable missing: never started again
inline constexpr uint32_t SERVICE_RUNNING = 0x04;     // a child is alive
inline constexpr uint32_t SERVICE_RESTARTING = 0x08;  // the loop is to start it

// Starts are at least this many seconds apart.
inline constexpr int kServiceRestartPeriod = 5;

struct service_record {
  listnode slist;
  char* name;
  uint32_t flags;
  int pid;              // running child, 0 when none
  int start_time;       // clock second of the last start, 0 before the first
  const char* args[2];  // executable path, then null
};

// Runs the supervisor on a thread of its own. Gives 0, or -1, logged, when
// the thread cannot be created.
int start_service_thread();

// The supervisor thread: registers the built-in service and loops for ever,
// starting what is due, reaping what exited, sleeping until the next start.
// A registration or signal socket that fails is tried again every restart
// period.
void* service_thread_main(void* unused);

void service_start(service_record* svc);
void reap_service(service_record* svc);

void setup_signal_socket();
void handle_signal();
void on_sigchld(int signal_number);

void for_each_service(void (*func)(service_record*));
void for_each_service_with_flags(uint32_t mask, void (*func)(service_record*));

int get_signal_read_fd();
