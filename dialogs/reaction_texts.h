#pragma once

#include <QString>

// Texts the openers of the reaction dialogs show. The boxes' own captions come with the field
// catalogue (model/field_catalogue.h).
namespace morvel::reaction_text {

// Titles of the output-reaction dialog: an input and its edge; a special input's edge.
inline const QString kInputReactionTitle = QStringLiteral("konfig wejscia %1 reakcji %2");
inline const QString kArmDisarmReactionTitle = QStringLiteral("wejście blokujące reakcja %1");
inline const QString kHijackReactionTitle = QStringLiteral("wejście sabotażowe reakcja %1");

// Titles of the notification dialog: an input and its edge; an edge, then what it belongs to.
inline const QString kInputNotificationTitle = QStringLiteral("Reakcje Wejscie:%1 Reakcja:%2");
inline const QString kEdgeNotificationTitle = QStringLiteral("Reakcja %1");
inline const QString kArmDisarmNotification = QStringLiteral(" Wejścia blokującego");
inline const QString kHijackNotification = QStringLiteral(" Wejścia sabotażowego");
inline const QString kOutputNotification = QStringLiteral(" wyjścia %1");

// Row captions of users without a name, followed by the user number. The trailing blanks are
// part of the captions.
inline const QString kInputUserFallback = QStringLiteral("User       ");
inline const QString kSpecialUserFallback = QStringLiteral("Użytkownik ");

} // namespace morvel::reaction_text
