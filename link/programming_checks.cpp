/*
 * Pre-programming checks on a settings record. The SIM PIN must be empty or exactly the length the
 * field catalogue asks. The encoded EEPROM image, decoded again, must give back the SMS centre,
 * each user number, and each input and special text for every edge. Every field that comes back
 * different adds one refusal line.
 */
#include "link/programming_checks.h"

#include "fields/utf8_text.h"
#include "link/link_texts.h"
#include "model/field_catalogue.h"
#include "model/image_codec.h"
#include "model/record_fields.h"
#include "model/setting_counts.h"

#include <string>

namespace morvel {

namespace {

QString DoesNotFit(const QString& field)
{
    return Text(texts::kFieldDoesNotFit).arg(field);
}

} // namespace

QStringList CheckSimPin(const TSettingsRecord& record)
{
    const std::size_t length = SimPin(record).size();
    // If the catalogue asks for 4 characters, a 4-character PIN passes while 3 or 5 characters
    // give the single refusal line.
    if (length == 0 || length == RequireField("SimPin").requiredLength)
        return {};
    return {Text(texts::kSimPinLength)};
}

QStringList CheckImageRoundTrip(const TSettingsRecord& record, const TEepromImage& image)
{
    // Decode onto a copy, so that bytes the decoder leaves alone compare equal.
    TSettingsRecord decodedCopy = record;
    DecodeImage(image, decodedCopy);
    const TSettingsRecord& decoded = decodedCopy;

    QStringList refusals;
    if (SmsCentre(decoded) != SmsCentre(record))
        refusals << DoesNotFit(Text(texts::kFieldSmsCentre));
    // Users, edges, inputs and specials are numbered from 1 up to their counts inclusive, as the
    // field accessors take them.
    for (int user = 1; user <= kUserCount; ++user) {
        if (UserNumber(decoded, user) != UserNumber(record, user))
            refusals << DoesNotFit(Text(texts::kFieldUserNumber).arg(user));
    }
    for (int edge = 1; edge <= kEdgeCount; ++edge) {
        for (int input = 1; input <= kInputCount; ++input) {
            // The refusal text gets the input number first, then the edge.
            if (InputText(decoded, input, edge) != InputText(record, input, edge))
                refusals << DoesNotFit(Text(texts::kFieldInputText).arg(input).arg(edge));
        }
        for (int special = 1; special <= kSpecialCount; ++special) {
            if (SpecialText(decoded, special, edge) != SpecialText(record, special, edge))
                refusals << DoesNotFit(Text(texts::kFieldSpecialText).arg(special).arg(edge));
        }
    }
    return refusals;
}

} // namespace morvel
