// SPDX-License-Identifier: MIT
// Our widgets' own accessibility interfaces, handed to Qt through a factory.
#include "Accessible.h"

#include <QAccessible>
#include <QObject>

namespace clipview::qt {
namespace {

QAccessibleInterface* NewInterface(const QString&, QObject* object)
{
    if (auto* accessible = dynamic_cast<Accessible*>(object))
        return accessible->NewAccessibleInterface();
    return nullptr;
}

} // namespace

void InstallAccessibleFactory()
{
    QAccessible::installFactory(NewInterface);
}

} // namespace clipview::qt
