/*
 * Sorts port names with a locale collator, ignoring case and without numeric mode, so "COM10"
 * comes before "COM2".
 */
#include "link/port_list.h"

#include <QCollator>

#include <algorithm>

namespace morvel {

QStringList SortPortNames(QStringList names, const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::stable_sort(names.begin(), names.end(), collator);
    return names;
}

} // namespace morvel
