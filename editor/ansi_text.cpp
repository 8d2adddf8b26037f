#include "editor/ansi_text.h"

#include "model/windows1250.h"

namespace morvel {

namespace {

constexpr char kUnmappableReplacement = '?';

} // namespace

QString AnsiToText(std::string_view bytes)
{
    const std::size_t end = bytes.find('\0');
    if (end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes)
        text.append(QChar(Windows1250Character(static_cast<std::uint8_t>(byte))));
    return text;
}

std::string TextToAnsi(const QString& text)
{
    // Character by character, so that one character the code page lacks spoils only its own
    // byte; a character beyond the basic plane (a surrogate pair) is one character.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const std::optional<std::uint8_t> byte = Windows1250Byte(text.at(i).unicode());
        bytes.push_back(byte && !pair ? static_cast<char>(*byte) : kUnmappableReplacement);
        if (pair)
            ++i;
    }
    return bytes;
}

} // namespace morvel
