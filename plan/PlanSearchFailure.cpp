/*
 * Maps a caught exception to a static message by rethrowing it and matching its type.
 */
#include "plan/PlanSearchFailure.h"

#include <new>
#include <system_error>

const char* PlanSearchFailureText(const std::exception_ptr& failure) noexcept {
    try {
        // A null pointer skips the rethrow and gets the general text.
        if (failure) std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "The plan search failed: out of memory.";
    } catch (const std::system_error&) {
        return "The plan search failed: the system refused a thread or a lock.";
    } catch (...) {
    }
    return "The plan search failed.";
}
