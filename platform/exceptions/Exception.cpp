// SPDX-License-Identifier: MIT
// The failure family: messages and the chain of causes.
#include "Exception.h"

#include <utility>

// Causes are kept as shared copies, so a wrapping failure outlives the handler that caught its
// cause, and BaseException follows the links to the root.
Exception::Exception(std::string message) : message_(std::move(message)) {}

Exception::Exception(std::string message, const Exception& inner)
    : message_(std::move(message)), inner_(inner.Clone())
{
}

const Exception& Exception::BaseException() const
{
    const Exception* innermost = this;
    while (innermost->InnerException() != nullptr)
        innermost = innermost->InnerException();
    return *innermost;
}

std::shared_ptr<const Exception> Exception::Clone() const
{
    // Copies only the Exception part, so a derived class must override this to keep its type.
    return std::make_shared<Exception>(*this);
}
