// SPDX-License-Identifier: MIT
// The failure family of the component layer: every failure carries a message and may name the
// failure that caused it, so a report can walk the chain to its root.
#pragma once

#include <exception>
#include <memory>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    Exception(std::string message, const Exception& inner);

    const std::string& Message() const { return message_; }
    // The failure this one wraps, or nullptr.
    const Exception* InnerException() const { return inner_.get(); }
    // The innermost failure of the chain: this one when it wraps none.
    const Exception& BaseException() const;

    const char* what() const noexcept override { return message_.c_str(); }

    // Each class copies itself, so an inner failure keeps its own class.
    virtual std::shared_ptr<const Exception> Clone() const;

private:
    std::string message_;
    std::shared_ptr<const Exception> inner_;
};

#define CLIPVIEW_EXCEPTION_CLASS(Name, Base)                                        \
    class Name : public Base {                                                      \
    public:                                                                         \
        using Base::Base;                                                           \
        std::shared_ptr<const Exception> Clone() const override                     \
        {                                                                           \
            return std::make_shared<Name>(*this);                                   \
        }                                                                           \
    }

// Ends the handling of one message silently: the message loop reports nothing.
CLIPVIEW_EXCEPTION_CLASS(EAbort, Exception);
// A picture's data is missing, damaged or too large to be a picture.
CLIPVIEW_EXCEPTION_CLASS(EInvalidGraphic, Exception);
// Memory for a picture or a transfer could not be had.
CLIPVIEW_EXCEPTION_CLASS(EOutOfMemory, Exception);
// The system clipboard could not be opened or read.
CLIPVIEW_EXCEPTION_CLASS(EClipboardException, Exception);
// A thrown object that is no Exception, turned into one so it can be reported.
CLIPVIEW_EXCEPTION_CLASS(EExternalException, Exception);
