#pragma once

#include "history/history_store.h"

// A history of `count` jobs as a workshop would have: a few hundred customers with names,
// numbers and notes, programmed, verified, read and reported over the past years, with their
// outcomes. For the screenshots and the benchmarks; the same count gives the same jobs.
namespace morvel {

// Returns false with the store's message when a job could not be recorded.
bool AddSampleJobs(history::HistoryStore& store, int count, QString& error);

} // namespace morvel
