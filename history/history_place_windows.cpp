/*
 * Supplies the history's default place text from the shared text table.
 */
#include "history/history_store.h"
#include "history/history_texts.h"

namespace morvel::history {

const char* DefaultHistoryPlaceText()
{
    return text::kPlaceWindows;
}

} // namespace morvel::history
