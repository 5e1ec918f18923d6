// Whether the Qt backend finds a display before Qt would abort without one:
// the platform asked for, DISPLAY and WAYLAND_DISPLAY, each named display
// answering or not.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "qt_test_support.h"

namespace {

// A listening Unix socket, as a Wayland compositor has.
int listenAt(const QString& path) {
    // Returns the listening descriptor, which the caller must close, or -1 if binding or listening
    // fails; the descriptor is then closed here.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed above and one byte less than its size is copied, so the path stays
    // terminated. A longer path would be cut off.
    std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof(address.sun_path) - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A null value removes the variable, while an empty one that is not null sets it to an empty
// string.
void setOrUnset(const char* name, const QString& value) {
    if (value.isNull()) {
        unsetenv(name);
    } else {
        setenv(name, value.toLocal8Bit().constData(), 1);
    }
}

}  // namespace

// The environment belongs to the whole process, so its four variables are saved before the first
// test and put back after the last, while each row sets them anew.
class DisplayTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(runtime.isValid());
        // The socket lies in the directory that later serves as XDG_RUNTIME_DIR, where Wayland
        // looks up a relative name such as compositor-1.
        compositor = listenAt(runtime.filePath("compositor-1"));
        QVERIFY(compositor >= 0);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as a null string, which setOrUnset later turns back into
            // unset.
            saved.push_back(value == nullptr ? QString() : QString::fromLocal8Bit(value));
        }
    }

    void cleanupTestCase() {
        close(compositor);
        // Must keep the order used in initTestCase, because names and saved values are matched by
        // index.
        const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"};
        // Runs over the saved values, so nothing is changed if the setup stopped before saving
        // any.
        for (std::size_t i = 0; i < saved.size(); ++i) setOrUnset(names[i], saved[i]);
    }

    // An empty problem means that a display was found. With no platform asked for, the message
    // names both what is wrong with X and what is wrong with Wayland.
    void problemOfTheEnvironment_data() {
        QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM; null: unset
        QTest::addColumn<QString>("argument");  // -platform NAME; empty: none
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("problem");
        const QString unset;
        const QString socket = runtime.filePath("compositor-1");
        QTest::newRow("nothing set") << unset << "" << unset << unset
                                     << "DISPLAY is not set, WAYLAND_DISPLAY is not set";
        QTest::newRow("an X display that does not answer")
            << unset << ""
            << ":299" << unset << "the X display :299 does not answer, WAYLAND_DISPLAY is not set";
        QTest::newRow("a compositor by name") << unset << "" << unset << "compositor-1"
                                              << "";
        // The full path works without the runtime directory, and the dead X display does not
        // matter once a compositor answers.
        QTest::newRow("a compositor by path") << unset << ""
                                              << ":299" << socket << "";
        QTest::newRow("a compositor name that nobody listens at")
            << unset << "" << unset << "compositor-2"
            << "DISPLAY is not set, no Wayland compositor listens at compositor-2";
        // The compositor does answer, but a request for X11 rules it out, so only the X problem is
        // reported.
        QTest::newRow("X11 asked for, a compositor there") << "xcb"
                                                           << "" << unset << "compositor-1"
                                                           << "DISPLAY is not set";
        QTest::newRow("-platform wins over the variable") << "wayland"
                                                          << "xcb" << unset << "compositor-1"
                                                          << "DISPLAY is not set";
        QTest::newRow("Wayland asked for, no compositor") << "wayland"
                                                          << ""
                                                          << ":299" << unset << "WAYLAND_DISPLAY is not set";
        QTest::newRow("offscreen needs nothing") << "offscreen"
                                                 << "" << unset << unset << "";
        // One usable platform in the list is enough: the compositor answers although :299 does
        // not.
        QTest::newRow("a list of platforms") << "wayland;xcb"
                                             << ""
                                             << ":299"
                                             << "compositor-1"
                                             << "";
    }

    void problemOfTheEnvironment() {
        QFETCH(QString, platform);
        QFETCH(QString, argument);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, problem);
        // All four are set in every row, since values from the row before would otherwise remain.
        setOrUnset("QT_QPA_PLATFORM", platform);
        setOrUnset("DISPLAY", display);
        setOrUnset("WAYLAND_DISPLAY", wayland);
        setOrUnset("XDG_RUNTIME_DIR", runtime.path());
        // Owns the bytes that argv points into, so it is complete before any pointer is taken and
        // lives until the call is over.
        std::vector<QByteArray> words{"tessery"};
        // With the argument xcb the words are tessery, -platform and xcb, so the count passed is
        // 3.
        if (!argument.isEmpty()) words.insert(words.end(), {"-platform", argument.toLocal8Bit()});
        std::vector<char*> argv;
        argv.reserve(words.size());
        // data() gives writable, terminated memory, as a char* argument list needs.
        for (QByteArray& word : words) argv.push_back(word.data());
        QCOMPARE(QString::fromStdString(tk::displayProblem(static_cast<int>(argv.size()), argv.data())), problem);
    }

private:
    QTemporaryDir runtime;
    // Stays -1 until initTestCase has a listening socket; cleanupTestCase closes it.
    int compositor = -1;
    std::vector<QString> saved;
};

TK_QT_TEST_MAIN(DisplayTests)
#include "qt_display_tests.moc"
