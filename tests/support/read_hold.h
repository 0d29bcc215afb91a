#pragma once

#include "core/background_reads.h"
#include "core/cursors.h"

#include <QFileInfo>
#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>

// Holds the background reader before one file until the main thread waits for
// it with the wait cursor: a window or save that comes meanwhile meets a read
// in flight, every time, with no clock involved. Records the cursors shown.
class ReadHold {
public:
    explicit ReadHold(const QString& fileName)
    {
        qel::SetBackgroundReadHook([this, fileName](const QString& path) {
            if (QFileInfo(path).fileName() != fileName)
                return;
            std::unique_lock lock(mutex_);
            held_ = true;
            ++inside_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
            --inside_;
            changed_.notify_all();
        });
        qel::CursorSink sink;
        sink.show = [this](int number) {
            cursors_.append(number);
            if (number == qel::crHourglass) {
                std::lock_guard lock(mutex_);
                released_ = true;
                changed_.notify_all();
            }
        };
        sink.restore = [] {};
        sink.restoreAll = [] {};
        qel::SetCursorSink(std::move(sink));
    }
    ~ReadHold()
    {
        {
            // A test that failed early lets the reader go, and waits until it has.
            std::unique_lock lock(mutex_);
            released_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return inside_ == 0; });
        }
        qel::SetBackgroundReadHook({});
        qel::SetCursorSink({});
    }
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;

    // Returns once the reader has come to the file and stopped before it.
    void AwaitHeld()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    const QList<int>& Cursors() const { return cursors_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
    int inside_ = 0;
    QList<int> cursors_;  // main thread only
};
