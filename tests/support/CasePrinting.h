#pragma once
// A parameterised test's case prints as its name when the test fails or is
// listed, not as raw bytes. A test file brings it in beside its cases with
// `using testsupport::PrintTo;` (found through the cases' own namespace).

#include <ostream>
#include <string_view>

namespace testsupport {

template <class Case>
    requires requires(const Case& c) { std::string_view(c.name); }
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace testsupport
