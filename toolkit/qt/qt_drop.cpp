// File drop onto a widget: drags that carry local files are taken with the
// copy action, and a drop queues one FilesDropped event with the names.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include "toolkit/qt/qt_events.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_widgets.h"

namespace tk::qt {
namespace {

// Null data and remote URLs add nothing, so an empty list means there is nothing to take; a mixed
// drag keeps just its local files.
QStringList localFiles(const QMimeData* data) {
    QStringList names;
    if (data == nullptr) return names;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) names.append(url.toLocalFile());
    }
    return names;
}

// Sets the action before accepting, so the source is told of a copy even when it proposed a move,
// after which it might delete its files.
bool takeAsCopy(QDropEvent* event) {
    if (localFiles(event->mimeData()).isEmpty()) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

class DropTarget : public QObject {
public:
    DropTarget(WidgetId widget, QObject* parent) : QObject(parent), widget_(widget) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                // Enter and move events both derive from QDropEvent, so one cast serves them; even
                // a refused drag ends here and never reaches the widget's own handlers.
                if (!takeAsCopy(static_cast<QDropEvent*>(event))) event->ignore();
                return true;
            case QEvent::Drop: drop(static_cast<QDropEvent*>(event)); return true;
            default: return false;
        }
    }

private:
    void drop(QDropEvent* event) {
        if (!takeAsCopy(event)) {
            event->ignore();
            return;
        }
        // Dropping /a/x.png and /a/y.png gives one text, "/a/x.png\n/a/y.png".
        const QString names = localFiles(event->mimeData()).join(QLatin1Char('\n'));
        queueEvent(dropEvent(widget_, toUtf8(names)));
    }

    WidgetId widget_;
};

}  // namespace
}  // namespace tk::qt

namespace tk {

void acceptFileDrop(WidgetId widget) {
    QWidget* target = qt::findAnyWidget(widget);
    // The accept flag also marks a widget already set up: a second filter would be installed
    // without this test.
    if (target == nullptr || target->acceptDrops()) return;
    target->setAcceptDrops(true);
    // The widget is the filter's parent and deletes it.
    target->installEventFilter(new qt::DropTarget(widget, target));
}

}  // namespace tk
