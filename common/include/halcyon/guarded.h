// The barrier at an entry point of a library: no C++ exception reaches a C
// or Java caller, which could only abort on it.
#pragma once

#include <cxxabi.h>

#include <exception>
#include <new>

namespace halcyon {

// Runs body and answers what it answers. An exception it lets out is
// answered instead: memory that ran out by onNoMemory(), any other by
// onOther(what). A thread's forced unwind (pthread_exit, cancellation) is
// no failure of the call and goes on through. That unwinding is no C++
// object: the handler that lets it pass binds its reference to null, as the
// runtime means it to, so the undefined-behaviour checks stay off here.
template <typename OnNoMemory, typename OnOther, typename Body>
__attribute__((no_sanitize("undefined"))) auto Guarded(OnNoMemory onNoMemory, OnOther onOther, Body body)
    -> decltype(body()) {
  try {
    return body();
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (const std::bad_alloc&) {
    return onNoMemory();
  } catch (const std::exception& e) {
    return onOther(e.what());
  } catch (...) {
    return onOther("an exception of no standard type");
  }
}

}  // namespace halcyon
