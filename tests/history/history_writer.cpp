// A program that writes jobs into a history as fast as it can, so that tests can run several
// at once: history_writer PATH COUNT NAME. Exits 0 when every job was recorded, 1 otherwise.
#include "history/history_store.h"
#include "model/defaults.h"
#include "model/record_fields.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 2;
    using namespace morvel;
    using namespace morvel::history;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLatin1(argv[2]).toInt();
    const QString name = QString::fromLocal8Bit(argv[3]);
    HistoryError error;
    const auto store = HistoryStore::Open(path, HistoryStore::Opening::CreateIfMissing, error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message));
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        Settings settings;
        ApplyDefaults(settings.record);
        UserName(settings.notes, 1).assign((name + QString::number(i)).toStdString());
        UserNumber(settings.record, 1).assign("+48600" + std::to_string(100000 + i));
        JobStart start;
        start.tool = QStringLiteral("history_writer");
        start.sent = settings;
        const auto id = store->Begin(start, error);
        if (!id) {
            std::fprintf(stderr, "job %d: %s\n", i, qPrintable(error.message));
            return 1;
        }
        if (const auto failure = store->End(*id, {JobOutcome::Succeeded, name, settings, {}})) {
            std::fprintf(stderr, "end of job %d: %s\n", i, qPrintable(failure->message));
            return 1;
        }
    }
    return 0;
}
