#pragma once
// What the operator reads when a plan search fails rather than ending the
// program: a thread of it could not get the memory for its tables, or could
// not be started. Static texts: building one must not need memory.

#include <exception>

// The message for the exception caught.
const char* PlanSearchFailureText(const std::exception_ptr& failure) noexcept;
