#pragma once
// What the operator reads when a plan search fails rather than ending the
// program: the search could not get the memory for its first tables, or a
// thread of it ran out of memory inside a part it had taken. Static texts:
// building one must not need memory.

#include <exception>

// The message for the exception caught.
const char* PlanSearchFailureText(const std::exception_ptr& failure) noexcept;
