/*
 * Lists the fields whose loaded values the editor's controls could not keep. A store pass of the
 * controls onto a copy of the loaded record is encoded into a module image and compared with the
 * loaded record's own image, then the notes likewise when asked. ChangedByLoadNote turns the list
 * into one status sentence.
 */
#include "editor/load_changes.h"

#include "editor/binding.h"
#include "editor/field_controls.h"
#include "editor/window_texts.h"
#include "fields/settings_comparison.h"
#include "link/protocol.h"
#include "model/image_codec.h"

namespace morvel {

QStringList ChangedByLoad(const FieldControls& controls, const TSettingsRecord& loaded, const TUserNotes& loadedNotes,
                          bool withNotes)
{
    // Storing onto a copy of what was loaded keeps the bytes the controls do not cover, so these
    // cannot show up as changes.
    TSettingsRecord stored = loaded;
    StoreRecordPass(controls, stored);
    // The settings as the module takes them: a value that programs the same bytes (a code of
    // NUL characters and an empty one) is no change.
    TEepromImage before, after;
    EncodeImage(loaded, before);
    EncodeImage(stored, after);
    // Only the bytes that programming writes are compared.
    std::vector<FieldDifference> differences = CompareImages(before, after, protocol::kProgrammedImageBytes);
    if (withNotes) {
        TUserNotes storedNotes = loadedNotes;
        StoreUserNotes(controls, storedNotes);
        // The same record stands on both sides, so only the notes can differ.
        const auto notes = CompareSettings(loaded, loadedNotes, loaded, storedNotes, ComparedBytes::Values);
        differences.insert(differences.end(), notes.begin(), notes.end());
    }
    QStringList changes;
    for (const FieldDifference& difference : differences) {
        // The place is shown where there is one, otherwise the field's name.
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
    // A single change gets its own sentence; several are counted before the list.
    if (changes.size() == 1)
        return QString::fromUtf8(window_text::kLoadChangedOne).arg(list);
    return QString::fromUtf8(window_text::kLoadChanged).arg(changes.size()).arg(list);
}

} // namespace morvel
