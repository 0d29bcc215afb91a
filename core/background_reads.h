#pragma once

#include <QString>

#include <functional>
#include <optional>

class tQelList;

// Database files read on a thread of their own, so that start-up does not wait
// for what the launcher does not show. The reader only reads and decodes
// (ReadDatabaseFile); everything the user sees of a load (a damaged or
// unreadable file reported, its copy put aside) happens on the main thread when
// the read is taken in, always in the order the databases were set up: when the
// reader has finished it, when the list is first needed (waiting with the wait
// cursor), before the list is written, and at the end of the run.
namespace qel {

// ConstructDatabase, except that an existing file of a user database is left
// to the reader: the list counts as not loaded until its read is taken in.
void ConstructDatabaseInBackground(tQelList& list, int index, QString& path);

// The reader starts on the files set up so far (once the launcher is shown).
void StartBackgroundReads();

// The list with its file read: waits for its read (and takes in every read
// set up before it) when it is still in flight. Cheap once it is.
tQelList& Awaited(tQelList& list);

// Takes in the read of the list, the result of its load; none when no read
// of the list is waiting (the list reads its file itself).
std::optional<bool> TakeInBackgroundRead(tQelList& list);

// Every read taken in and the reader ended: saving all databases, the end of the run.
void AwaitBackgroundReads();

// A list going away: a read for it is dropped.
void DropBackgroundRead(const tQelList& list);

// While one lives, every question first lets the reads set up before it report,
// so that start-up asks in the order of its steps as when it read each file at once.
class ReadsReportFirst {
public:
    ReadsReportFirst();
    ~ReadsReportFirst();
    ReadsReportFirst(const ReadsReportFirst&) = delete;
    ReadsReportFirst& operator=(const ReadsReportFirst&) = delete;

private:
    std::function<void()> previous_;
};

// Runs on the reader before each file it reads (tests hold a read there).
void SetBackgroundReadHook(std::function<void(const QString& path)> hook);

}  // namespace qel
