#pragma once

#include <QObject>
#include <QString>

// A component with its designed name, for building windows in one expression:
// Named("lbInfo", new QLabel(text, this)).
template <typename W>
W* Named(const char* name, W* component)
{
    component->setObjectName(QString::fromLatin1(name));
    return component;
}
