#include "editor/load_changes.h"

#include "editor/binding.h"
#include "editor/window_texts.h"
#include "fields/settings_comparison.h"

namespace morvel {

QStringList ChangedByLoad(const QWidget& window, const TSettingsRecord& loaded, const TUserNotes& loadedNotes,
                          bool withNotes)
{
    TSettingsRecord stored = loaded;
    StoreRecordPass(window, stored);
    TUserNotes storedNotes = loadedNotes;
    if (withNotes)
        StoreUserNotes(window, storedNotes);
    QStringList changes;
    for (const FieldDifference& difference :
         CompareSettings(loaded, loadedNotes, stored, storedNotes, ComparedBytes::Values)) {
        const std::string& place = difference.place.empty() ? difference.name : difference.place;
        changes << QString::fromUtf8(window_text::kLoadChangedField)
                       .arg(QString::fromStdString(place), QString::fromStdString(difference.first),
                            QString::fromStdString(difference.second));
    }
    return changes;
}

QString ChangedByLoadNote(const QStringList& changes)
{
    if (changes.isEmpty())
        return {};
    const QString list = changes.join(QStringLiteral("; "));
    if (changes.size() == 1)
        return QString::fromUtf8(window_text::kLoadChangedOne).arg(list);
    return QString::fromUtf8(window_text::kLoadChanged).arg(changes.size()).arg(list);
}

} // namespace morvel
