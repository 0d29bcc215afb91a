/*
 * Drives a window's widgets by object name through text commands. SetComponent sends bracketed
 * names to a grid cell or a check-list item, plain names to a setter chosen by widget type, and
 * unknown names to a window property. ClickComponent presses a component found by name, by caption
 * or by NAME:INDEX. ComponentText and DumpComponents read back what each widget shows. Setters go
 * through the paths user input takes, such as click, insert and activated, so the window's own
 * change handlers run. A shown header is counted as row 0 both when dumping and when setting, so
 * dumped row numbers can be used again unchanged.
 */
#include "widgets/component_access.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextStream>
#include <QWidget>

namespace {

// Normalizing lets spellings such as «simulateInput(const QString&)» match the meta-object's
// entry. This is how the custom simulateInput, visibleText and click hooks are found.
bool HasMethod(const QObject* o, const char* signature)
{
    return o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

// Writes the message only when the caller passed an error slot. It always returns false, so
// callers can return its result directly.
bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Tells whether the whole text is an integer. *index is written either way, with 0 when the text
// is not a number.
bool ParseIndex(const QString& value, int* index)
{
    bool ok = false;
    *index = value.toInt(&ok);
    return ok;
}

// Grid rows as the probe counts them: the header row, when shown, is row 0.
int HeaderRows(const QTableWidget* grid)
{
    return grid->horizontalHeader()->isHidden() ? 0 : 1;
}

// "NAME[ROW,COL]=TEXT": the cell takes the text as an accepted edit would.
bool SetGridCell(QWidget* window, const QString& name, const QString& value, QString* error)
{
    // For «grid[3,1]» this captures «grid», 3 and 1. On a QTableWidget with its header shown, that
    // is item row 2, column 1.
    static const QRegularExpression cell(QStringLiteral("^(.+)\\[(\\d+),(\\d+)\\]$"));
    const QRegularExpressionMatch m = cell.match(name);
    QObject* component = FindComponent(window, m.captured(1));
    auto* grid = qobject_cast<QTableWidget*>(component);
    if (!grid) {
        // A grid on a model of its own, its header row counted as row 0 as the dump shows it.
        auto* view = qobject_cast<QTableView*>(component);
        if (!view || !view->model())
            return Fail(error, QStringLiteral("no grid named %1").arg(m.captured(1)));
        // Here the model row is always the given row minus one, matching the model dump, which
        // always prints a header row. The QTableWidget branch instead checks whether the header is
        // hidden.
        const QModelIndex index = view->model()->index(m.captured(2).toInt() - 1, m.captured(3).toInt());
        if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
            return Fail(error, QStringLiteral("%1: the cell cannot be edited").arg(name));
        // Focus and the current cell move first, as they would when a user clicks into the cell.
        view->setFocus();
        view->setCurrentIndex(index);
        view->model()->setData(index, value, Qt::EditRole);
        return true;
    }
    const int row = m.captured(2).toInt() - HeaderRows(grid);
    const int column = m.captured(3).toInt();
    QTableWidgetItem* item = grid->item(row, column);
    if (!item || !(item->flags() & Qt::ItemIsEditable))
        return Fail(error, QStringLiteral("%1: the cell cannot be edited").arg(name));
    grid->setFocus();
    grid->setCurrentCell(row, column);
    // Setting the item's text makes the grid emit itemChanged, as a committed edit does.
    item->setText(value);
    return true;
}

// "LIST[ROW]=0/1": ticks or clears an item of a check list.
bool SetListTick(QWidget* window, const QString& name, const QString& value, QString* error)
{
    static const QRegularExpression row(QStringLiteral("^(.+)\\[(\\d+)\\]$"));
    const QRegularExpressionMatch m = row.match(name);
    auto* list = qobject_cast<QListWidget*>(FindComponent(window, m.captured(1)));
    if (!list)
        return Fail(error, QStringLiteral("no list named %1").arg(m.captured(1)));
    QListWidgetItem* item = list->item(m.captured(2).toInt());
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable))
        return Fail(error, QStringLiteral("%1: no item with a box").arg(name));
    list->setFocus();
    list->setCurrentItem(item);
    // Any value other than «1», after trimming, clears the box.
    item->setCheckState(value.trimmed() == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked);
    return true;
}

// A published property of the window itself, for a control shown on its own
// (a chart's Kind); enumerations and sets also take their number.
bool SetWindowProperty(QWidget* window, const QString& name, const QString& value, QString* error)
{
    // A null window and an unknown property name both give the same «no component» failure.
    const QMetaObject* meta = window ? window->metaObject() : nullptr;
    const int index = meta ? meta->indexOfProperty(name.toLatin1().constData()) : -1;
    if (index < 0)
        return Fail(error, QStringLiteral("no component named %1").arg(name));
    const QMetaProperty property = meta->property(index);
    QVariant v(value);
    int number = 0;
    // For an enumeration or set property, a numeric value is passed as an int, so «2» means the
    // enumerator whose value is 2. Other values are written as the text itself.
    if ((property.isEnumType() || property.isFlagType()) && ParseIndex(value, &number))
        v = number;
    if (!property.isWritable() || !property.write(window, v))
        return Fail(error, QStringLiteral("%1: cannot take %2").arg(name, value));
    return true;
}

}  // namespace

// Tries the window itself, then its descendant widgets, then its descendant actions. findChild
// searches recursively and returns the first match it finds.
QObject* FindComponent(QWidget* window, const QString& name)
{
    if (!window)
        return nullptr;
    if (window->objectName() == name)
        return window;
    if (QWidget* w = window->findChild<QWidget*>(name))
        return w;
    return window->findChild<QAction*>(name);
}

bool SetComponent(QWidget* window, const QString& name, const QString& value, QString* error)
{
    // «NAME[R,C]» is a grid cell and «NAME[R]» an item of a check list. A plain name with no
    // component falls back to a property of the window.
    if (name.endsWith(u']') && name.contains(u','))
        return SetGridCell(window, name, value, error);
    if (name.endsWith(u']'))
        return SetListTick(window, name, value, error);
    QObject* o = FindComponent(window, name);
    if (!o)
        return SetWindowProperty(window, name, value, error);
    // A custom widget's simulateInput hook takes precedence over every built-in type below.
    if (HasMethod(o, "simulateInput(QString)")) {
        QMetaObject::invokeMethod(o, "simulateInput", Q_ARG(QString, value));
        return true;
    }
    int index = 0;
    if (auto* edit = qobject_cast<QLineEdit*>(o)) {
        // Selecting all and then inserting replaces the whole text in one step, as a paste would.
        edit->selectAll();
        edit->insert(value);  // emits textEdited, as typing does
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        const bool on = value.trimmed() == QStringLiteral("1");
        // Only a checkable button changes, and only when its state differs from the one asked for.
        // A checked radio button is cleared with setChecked(false), because clicking a checked
        // radio button leaves it checked.
        if (button->isCheckable() && button->isChecked() != on) {
            if (on || !qobject_cast<QRadioButton*>(button))
                button->click();
            else
                button->setChecked(false);
        }
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(o)) {
        // Index -1 is allowed and clears the choice. activated is emitted by hand because
        // setCurrentIndex alone emits only currentIndexChanged, and handlers waiting for a user's
        // choice would miss it.
        if (!ParseIndex(value, &index) || index < -1 || index >= combo->count())
            return Fail(error, QStringLiteral("%1: no item %2").arg(name, value));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(o)) {
        if (!ParseIndex(value, &index) || index < -1 || index >= list->count())
            return Fail(error, QStringLiteral("%1: no item %2").arg(name, value));
        list->setFocus();
        list->setCurrentRow(index);
        return true;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(o)) {
        // Unlike combo boxes and lists, tab indices are passed on without a range check.
        if (!ParseIndex(value, &index))
            return Fail(error, QStringLiteral("%1: not an index: %2").arg(name, value));
        tabs->setCurrentIndex(index);
        return true;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
        if (!ParseIndex(value, &index))
            return Fail(error, QStringLiteral("%1: not an index: %2").arg(name, value));
        tabs->setCurrentIndex(index);
        return true;
    }
    if (auto* date = qobject_cast<QDateEdit*>(o)) {
        // Only the ISO form is taken: «2026-12-12» works, «12.12.2026» fails.
        const QDate d = QDate::fromString(value, Qt::ISODate);
        if (!d.isValid())
            return Fail(error, QStringLiteral("%1: not a date: %2").arg(name, value));
        date->setDate(d);
        return true;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(o)) {
        // Text that is not a number becomes 0, and QSpinBox then keeps the value within its range.
        spin->setValue(value.toInt());
        return true;
    }
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(o)) {
        // A decimal comma is read as a point, so «12,50» becomes 12.5.
        spin->setValue(QString(value).replace(u',', u'.').toDouble());
        return true;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(o)) {
        text->setPlainText(value);
        return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(o)) {
        text->setPlainText(value);
        return true;
    }
    return Fail(error, QStringLiteral("%1 takes no input").arg(name));
}

bool ClickComponent(QWidget* window, const QString& name, QString* error)
{
    QObject* o = FindComponent(window, name);
    // The caption match compares the text with «&» removed, so «&Zapisz» is found as «Zapisz». The
    // first widget or action in findChildren order wins. A check box's caption includes its « [x]»
    // or « [ ]» mark, so that mark must be part of the name too.
    if (!o && window) {
        // No such name: the component whose caption (without "&") it is.
        const QList<QObject*> all = window->findChildren<QObject*>();
        for (QObject* candidate : all) {
            if (!candidate->isWidgetType() && !qobject_cast<QAction*>(candidate))
                continue;
            if (QString(ComponentText(candidate)).remove(u'&') == name) {
                o = candidate;
                break;
            }
        }
    }
    // NAME:INDEX is tried only when neither a name nor a caption matched. For example, «tabs:2»
    // becomes SetComponent(window, "tabs", "2").
    const qsizetype colon = name.lastIndexOf(u':');
    int index = 0;
    if (!o && colon > 0 && ParseIndex(name.mid(colon + 1), &index)) {
        // "NAME:INDEX": an item of a tab set, list or combo box, chosen as a click would;
        // on a check list the click toggles the item's box.
        if (auto* list = qobject_cast<QListWidget*>(FindComponent(window, name.left(colon)))) {
            QListWidgetItem* item = list->item(index);
            // On a check list, the click toggles the item's box instead of selecting it: a checked
            // item is sent «0» and an unchecked one «1».
            if (item && (item->flags() & Qt::ItemIsUserCheckable))
                return SetListTick(window, name.left(colon) + u'[' + QString::number(index) + u']',
                                   item->checkState() == Qt::Checked ? QStringLiteral("0") : QStringLiteral("1"),
                                   error);
        }
        // Combo boxes, tab sets and plain lists take the index as the value given to SetComponent.
        return SetComponent(window, name.left(colon), name.mid(colon + 1), error);
    }
    if (!o)
        return Fail(error, QStringLiteral("no component named %1").arg(name));
    if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        button->click();
        return true;
    }
    if (auto* action = qobject_cast<QAction*>(o)) {
        action->trigger();
        return true;
    }
    // A custom widget takes part through a click() slot found by its signature.
    if (HasMethod(o, "click()")) {
        QMetaObject::invokeMethod(o, "click");
        return true;
    }
    return Fail(error, QStringLiteral("%1 cannot be clicked").arg(name));
}

QString ComponentText(const QObject* o)
{
    if (!o)
        return QString();
    // A custom widget's visibleText() takes precedence over all the built-in cases.
    if (HasMethod(o, "visibleText()")) {
        QString text;
        QMetaObject::invokeMethod(const_cast<QObject*>(o), "visibleText", Q_RETURN_ARG(QString, text));
        return text;
    }
    if (auto* label = qobject_cast<const QLabel*>(o))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(o))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : edit->displayText();  // passwords stay hidden
    // Check boxes and radio buttons are tested before QAbstractButton, which both derive from.
    // Their marks show the state, for example «Aktywny [x]».
    if (auto* box = qobject_cast<const QCheckBox*>(o))
        return box->text() + (box->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    if (auto* radio = qobject_cast<const QRadioButton*>(o))
        return radio->text() + (radio->isChecked() ? QStringLiteral(" (o)") : QStringLiteral(" ( )"));
    if (auto* button = qobject_cast<const QAbstractButton*>(o))
        return button->text();
    if (auto* combo = qobject_cast<const QComboBox*>(o))
        return combo->currentText();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(o))
        return spin->text();
    if (auto* group = qobject_cast<const QGroupBox*>(o))
        return group->title();
    if (auto* tabs = qobject_cast<const QTabBar*>(o))
        return tabs->tabText(tabs->currentIndex());
    if (auto* text = qobject_cast<const QPlainTextEdit*>(o))
        return text->toPlainText();
    if (auto* text = qobject_cast<const QTextEdit*>(o))
        return text->toPlainText();
    if (auto* action = qobject_cast<const QAction*>(o))
        return action->text();
    if (auto* list = qobject_cast<const QListWidget*>(o)) {
        // A check list: its items one a line, ticked ones marked.
        QStringList items;
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            const bool checkable = item->flags() & Qt::ItemIsUserCheckable;
            // Plain items get no mark. A list with one ticked and one unticked item reads «[x] a»
            // and «[ ] b» on two lines.
            items << (checkable ? (item->checkState() == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                                : QString())
                         + item->text();
        }
        return items.join(u'\n');
    }
    // Other types give a null QString, which DumpComponents treats as showing nothing and skips.
    return QString();
}

QString ComponentText(QWidget* window, const QString& name)
{
    return ComponentText(FindComponent(window, name));
}

QString EscapeLineEnds(QString text)
{
    // CRLF is replaced first so that it becomes one «\n» rather than two. Lone LF and CR are
    // replaced after it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\n"));
    return text;
}

void DumpComponents(QWidget* window, QTextStream& out)
{
    // The window title comes first, then one line for each named widget, in findChildren order.
    // Names beginning «qt_» belong to Qt's internal children.
    out << "CAPTION\t" << EscapeLineEnds(window->windowTitle()) << '\n';
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const QString name = w->objectName();
        // isVisibleTo(window) leaves out widgets on hidden tabs but still dumps a window that has
        // not been shown yet.
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")) || !w->isVisibleTo(window))
            continue;
        // This case must come before the QTableView case, because QTableWidget derives from
        // QTableView and numbers its rows by whether the header is shown.
        if (auto* grid = qobject_cast<QTableWidget*>(w)) {
            const int header = HeaderRows(grid);
            // r starts at -header, so a shown header prints as row 0 and the first data row as row
            // 1, the same numbering SetGridCell expects.
            for (int r = -header; r < grid->rowCount(); ++r) {
                out << name << '[' << (r + header) << ']';
                for (int c = 0; c < grid->columnCount(); ++c) {
                    const QTableWidgetItem* item = r < 0 ? grid->horizontalHeaderItem(c) : grid->item(r, c);
                    out << '\t' << EscapeLineEnds(item ? item->text() : QString());
                }
                out << '\n';
            }
            continue;
        }
        // A grid on a model of its own: the header row, then the rows.
        if (auto* view = qobject_cast<QTableView*>(w); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            // Model views always print header row 0 from headerData, whether or not the header is
            // visible.
            for (int r = -1; r < model->rowCount(); ++r) {
                out << name << '[' << (r + 1) << ']';
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QVariant cell = r < 0 ? model->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                                                : model->data(model->index(r, c), Qt::DisplayRole);
                    out << '\t' << EscapeLineEnds(cell.toString());
                }
                out << '\n';
            }
            continue;
        }
        const QString text = ComponentText(w);
        if (!text.isNull())
            out << name << '\t' << EscapeLineEnds(text) << '\n';
    }
}
