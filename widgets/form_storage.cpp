/*
 * Maps each stored entry "component.Property" to a Qt property of the window or a child, and
 * copies values between those properties and string values under key\section for the current user.
 * Find resolves the target, ToStored and FromStored convert to and from text, and Acceptable keeps
 * inputs whose acceptableInput reads false out of both directions. save runs from the destructor
 * as well as on call, and does nothing once the QPointer finds the window gone.
 */
#include "widgets/form_storage.h"

#include "platform/registry.h"

#include <QComboBox>
#include <QMetaProperty>
#include <QScopedValueRollback>

namespace qel {

namespace {

struct Target {
    QObject* component = nullptr;
    QMetaProperty property;
};

Target Find(QWidget* window, const QString& storedProp)
{
    Target t;
    const qsizetype dot = storedProp.indexOf(u'.');
    // No dot, or a dot first, names no component: an empty Target, which callers skip because its
    // property is invalid.
    if (!window || dot <= 0)
        return t;
    const QString name = storedProp.left(dot);
    QString prop = storedProp.mid(dot + 1);
    // The window itself can be named, as can any descendant widget.
    t.component = window->objectName() == name ? window : window->findChild<QWidget*>(name);
    if (!t.component || prop.isEmpty())
        return t;
    if (prop.compare(QStringLiteral("ItemIndex"), Qt::CaseInsensitive) == 0
        && qobject_cast<QComboBox*>(t.component))
        prop = QStringLiteral("currentIndex");
    // Designed "Text" becomes the Qt property "text".
    prop[0] = prop[0].toLower();
    const QMetaObject* meta = t.component->metaObject();
    const int index = meta->indexOfProperty(prop.toLatin1().constData());
    if (index >= 0)
        t.property = meta->property(index);
    return t;
}

QString ToStored(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits and no locale: 0.1 is written "0.1" whatever the regional
        // decimal separator.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QVariant FromStored(const QString& text, QMetaType type, bool* ok)
{
    *ok = true;
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return text.toDouble(ok);
    case QMetaType::Int:
        return text.toInt(ok);
    case QMetaType::Bool:
        // Anything but "True" (in any case) or "1" reads false and still counts as parsed.
        return text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("1");
    default:
        return text;
    }
}

// Whether the component holds a value worth keeping.
bool Acceptable(const QObject* component)
{
    const QVariant acceptable = component->property("acceptableInput");
    // Components without such a property always count as acceptable.
    return !acceptable.isValid() || acceptable.toBool();
}

}  // namespace

FormStorage::FormStorage(QWidget* window, const QString& key, const QString& section,
                         const QStringList& storedProps)
    : window_(window), key_(key), section_(section), storedProps_(storedProps)
{
}

FormStorage::~FormStorage()
{
    save();
}

QString FormStorage::registryPath() const
{
    return key_ + u'\\' + section_;
}

QString FormStorage::valueName(const QString& storedProp)
{
    return QString(storedProp).replace(u'.', u'_');
}

void FormStorage::restore()
{
    RegistryKey reg(RegHive::CurrentUser);
    if (!reg.open(registryPath(), false))
        return;  // nothing kept yet: the designed defaults stand
    for (const QString& item : storedProps_) {
        const Target t = Find(window_, item);
        const QString name = valueName(item);
        if (!t.property.isValid() || !t.property.isWritable() || !reg.hasValue(name))
            continue;
        const RegValue v = reg.value(name);
        // Integer registry values are turned to text so both kinds go through FromStored.
        const QString text = v.type == RegType::Integer ? QString::number(v.number) : v.text;
        bool ok = false;
        const QVariant value = FromStored(text, t.property.metaType(), &ok);
        if (!ok)  // a damaged value keeps the default rather than becoming 0
            continue;
        const QVariant before = t.property.read(t.component);
        t.property.write(t.component, value);
        if (!Acceptable(t.component))
            t.property.write(t.component, before);
    }
}

void FormStorage::restoreQuietly(bool& updating)
{
    // The flag drops back to its old value when restore returns, even by exception.
    const QScopedValueRollback<bool> quiet(updating, true);
    restore();
}

void FormStorage::save() const
{
    if (!window_)
        return;
    // One rewrite of the hive file for all the inputs, not one per input.
    RegistryBatch batch(RegHive::CurrentUser);
    RegistryKey reg(RegHive::CurrentUser);
    if (!reg.open(registryPath(), true))
        return;
    for (const QString& item : storedProps_) {
        const Target t = Find(window_, item);
        if (t.property.isValid() && Acceptable(t.component))
            reg.writeString(valueName(item), ToStored(t.property.read(t.component)));
    }
}

}  // namespace qel
