#pragma once
// The last chance for unexported work when the program is ended from
// outside: SIGTERM, SIGHUP (a logout) and SIGINT, and the loss of the X
// connection, which Qt answers by exiting at once. The save runs on the
// window's thread between events (a signal only wakes the event loop), and
// the program then ends as it would have: the signal is raised again with its
// default action (exit status 143, 129, 130), Qt's exit goes on. kill -9 and
// crashes leave the recovery file written last.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace framlet {

class EmergencySave : public QObject {
public:
    // One at a time; after the QApplication is made.
    explicit EmergencySave(std::function<void()> save);
    ~EmergencySave() override;

    // Saves once; later calls do nothing.
    void saveNow();
    // The program ends normally from here on: an exit saves nothing.
    void disarm() { armed_ = false; }

private:
    void signalled();

    std::function<void()> save_;
    QSocketNotifier* notifier_ = nullptr;
    bool armed_ = true;
    bool saved_ = false;
};

}  // namespace framlet
