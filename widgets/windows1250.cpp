#include "widgets/windows1250.h"

#include "model/windows1250.h"

#include <algorithm>

namespace morvel {

namespace {

// A surrogate half is never held by the code page, so a character above the basic plane is
// refused as a whole.
bool Holds(QChar character)
{
    return Windows1250Byte(character.unicode()).has_value();
}

bool HoldsAll(const QString& text)
{
    return std::all_of(text.begin(), text.end(), Holds);
}

} // namespace

bool FitsWindows1250(const QString& text)
{
    return HoldsAll(text);
}

QString KeepWindows1250(const QString& text, int* caret)
{
    if (HoldsAll(text))
        return text;
    QString kept;
    kept.reserve(text.size());
    int removedBeforeCaret = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (Holds(text[i]))
            kept.append(text[i]);
        else if (caret && i < *caret)
            ++removedBeforeCaret;
    }
    if (caret)
        *caret -= removedBeforeCaret;
    return kept;
}

} // namespace morvel
