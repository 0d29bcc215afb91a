#include "core/background_reads.h"

#include "core/cursors.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/qel_object.h"
#include "core/session.h"
#include "platform/file_stamp.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>

namespace qel {

struct BackgroundReads {
    struct Read {
        enum class State { Waiting, Reading, Done };

        tQelList* list = nullptr;  // the database's own list, touched on the main thread only
        QString path;
        // What the reader fills while the state is Reading; the main thread's once Done.
        tQelList items;
        DatabaseRead read;
        FileStamp stamp;
        std::exception_ptr failure;
        State state = State::Waiting;  // under the mutex
    };

    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::unique_ptr<Read>> queue;  // set-up order; only the main thread removes
    std::function<void(const QString&)> hook;
    bool readerRunning = false;
    int takingIn = 0;  // the main thread is taking reads in (perhaps asking meanwhile)
    // A finished read reaches the main thread through it; gone with the session,
    // and what was still on its way with it.
    QObject mainThread;
    // Last, so that it ends first: the reader uses everything above.
    std::jthread reader;
};

namespace {

using Read = BackgroundReads::Read;

BackgroundReads& Reads()
{
    std::shared_ptr<BackgroundReads>& reads = CurrentSession().backgroundReads;
    if (!reads)
        reads = std::make_shared<BackgroundReads>();
    return *reads;
}

// Reading and decoding only: nothing shown, nothing of the session touched.
void ReadFile(Read& r)
{
    r.stamp = StampOf(r.path);
    try {
        r.read = ReadDatabaseFile(r.path, r.items);
    } catch (...) {
        r.failure = std::current_exception();
    }
}

void TakeInFinished(BackgroundReads& reads);

void ReaderLoop(const std::stop_token& stop, BackgroundReads& reads)
{
    for (;;) {
        Read* next = nullptr;
        std::function<void(const QString&)> hook;
        {
            std::lock_guard lock(reads.mutex);
            for (const auto& r : reads.queue) {
                if (r->state == Read::State::Waiting) {
                    next = r.get();
                    break;
                }
            }
            if (!next || stop.stop_requested()) {
                reads.readerRunning = false;
                return;
            }
            next->state = Read::State::Reading;
            hook = reads.hook;
        }
        if (hook)
            hook(next->path);
        ReadFile(*next);
        {
            std::lock_guard lock(reads.mutex);
            next->state = Read::State::Done;
        }
        reads.done.notify_all();
        QMetaObject::invokeMethod(&reads.mainThread, [&reads] { TakeInFinished(reads); }, Qt::QueuedConnection);
    }
}

// The part of a load the user sees, as when the file is read at once.
bool Attach(Read& r)
{
    tQelList& list = *r.list;
    list.notLoaded = false;
    list.TakeItemsFrom(r.items);
    if (r.failure) {
        // Nothing is known of the file, so it is never saved over.
        list.fileName = r.path;
        list.fileUnread = true;
        std::rethrow_exception(r.failure);
    }
    const bool loaded = list.FinishLoad(r.read);
    // The file as it was read: a change since is another program's, for a save to ask about.
    if (!r.read.unopened && r.stamp.exists)
        list.fileStamp = r.stamp;
    return loaded;
}

bool Queued(const BackgroundReads& reads, const tQelList* list)
{
    for (const auto& r : reads.queue) {
        if (r->list == list)
            return true;
    }
    return false;
}

struct TakingIn {
    explicit TakingIn(BackgroundReads& r) : reads(r) { ++reads.takingIn; }
    ~TakingIn() { --reads.takingIn; }
    BackgroundReads& reads;
};

// Takes the reads in from the front of the queue, up to the one of `until`
// (every one when null). Without `wait` it stops at the first unfinished one.
std::optional<bool> TakeIn(BackgroundReads& reads, const tQelList* until, bool wait)
{
    TakingIn taking(reads);
    std::optional<CursorScope> cursor;
    for (;;) {
        std::unique_ptr<Read> r;
        {
            std::unique_lock lock(reads.mutex);
            if (reads.queue.empty() || (until && !Queued(reads, until)))
                return std::nullopt;
            Read& front = *reads.queue.front();
            if (front.state != Read::State::Done) {
                if (!wait)
                    return std::nullopt;
                if (!cursor) {
                    // The cursor's sink may run anything: never under the lock.
                    lock.unlock();
                    cursor.emplace(crHourglass);
                    lock.lock();
                }
                if (front.state == Read::State::Waiting) {
                    // The reader has not come to it: read here rather than wait.
                    front.state = Read::State::Reading;
                    lock.unlock();
                    ReadFile(front);
                    lock.lock();
                    front.state = Read::State::Done;
                }
                reads.done.wait(lock, [&] { return front.state == Read::State::Done; });
            }
            r = std::move(reads.queue.front());
            reads.queue.pop_front();
        }
        const bool loaded = Attach(*r);
        if (r->list == until)
            return loaded;
    }
}

void TakeInFinished(BackgroundReads& reads)
{
    // A question of a read being taken in may run the event loop: the reads
    // after it wait their turn.
    if (reads.takingIn == 0)
        TakeIn(reads, nullptr, false);
}

}  // namespace

void ConstructDatabaseInBackground(tQelList& list, int index, QString& path)
{
    // The reader decodes into a plain list; reference databases wait for their first use anyway.
    if (list.constructed || typeid(list) != typeid(tQelList) || IsReferenceDatabase(index)) {
        ConstructDatabase(list, index, path);
        return;
    }
    list.notLoaded = true;
    ConstructDatabase(list, index, path);
    if (!list.notLoaded)
        return;  // no file to read
    auto r = std::make_unique<Read>();
    r->list = &list;
    r->path = list.fileName;
    r->items.wideCounts = list.wideCounts;
    BackgroundReads& reads = Reads();
    std::lock_guard lock(reads.mutex);
    reads.queue.push_back(std::move(r));
}

void StartBackgroundReads()
{
    BackgroundReads& reads = Reads();
    {
        std::lock_guard lock(reads.mutex);
        if (reads.readerRunning || reads.queue.empty())
            return;
        reads.readerRunning = true;
    }
    if (reads.reader.joinable())
        reads.reader.join();  // the last one found nothing more and ended
    reads.reader = std::jthread([&reads](const std::stop_token& stop) { ReaderLoop(stop, reads); });
}

tQelList& Awaited(tQelList& list)
{
    if (list.notLoaded)
        TakeInBackgroundRead(list);
    return list;
}

std::optional<bool> TakeInBackgroundRead(tQelList& list)
{
    const std::shared_ptr<BackgroundReads> reads = CurrentSession().backgroundReads;
    return reads ? TakeIn(*reads, &list, true) : std::nullopt;
}

void AwaitBackgroundReads()
{
    const std::shared_ptr<BackgroundReads> reads = CurrentSession().backgroundReads;
    if (!reads)
        return;
    TakeIn(*reads, nullptr, true);
    if (reads->reader.joinable())
        reads->reader.join();
}

void DropBackgroundRead(const tQelList& list)
{
    const std::shared_ptr<BackgroundReads> reads = CurrentSession().backgroundReads;
    if (!reads)
        return;
    std::unique_lock lock(reads->mutex);
    for (auto it = reads->queue.begin(); it != reads->queue.end(); ++it) {
        if ((*it)->list != &list)
            continue;
        Read& r = **it;
        reads->done.wait(lock, [&] { return r.state != Read::State::Reading; });
        reads->queue.erase(it);
        return;
    }
}

ReadsReportFirst::ReadsReportFirst()
    : previous_(SetBeforeAsking([] {
          BackgroundReads& reads = Reads();
          // The question of a read being taken in comes before the reads after it.
          if (reads.takingIn == 0)
              TakeIn(reads, nullptr, true);
      }))
{
}

ReadsReportFirst::~ReadsReportFirst()
{
    SetBeforeAsking(std::move(previous_));
}

void SetBackgroundReadHook(std::function<void(const QString& path)> hook)
{
    BackgroundReads& reads = Reads();
    std::lock_guard lock(reads.mutex);
    reads.hook = std::move(hook);
}

}  // namespace qel
