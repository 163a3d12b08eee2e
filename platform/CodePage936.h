#pragma once
// Code page 936 (GBK), the code page in which the system measures and sends
// receiver names: ASCII takes one byte, a Chinese character two.

#include <QString>
#include <string>

namespace platform {

// The text in code page 936. A character the code page cannot hold becomes
// '?', as the platform's own conversion does.
std::string ToCodePage936(const QString& text);

// Length of the text in code page 936 bytes.
int CodePage936Length(const QString& text);

// The longest leading part of the text that fits into maxBytes bytes, cut
// between characters.
QString TruncateToCodePage936(const QString& text, int maxBytes);

}  // namespace platform
