#pragma once

#include "platform/forms/Controls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// How a form's definition is bound to the form's code by name.

// A field of the form that takes the control of its name.
struct FieldBinding {
    std::wstring Name;
    std::function<bool(TControl&)> Assign; // false when the control is of another kind
};

// A handler of the form, for the one kind of event that fits it.
struct HandlerBinding {
    std::wstring Name;
    TNotifyEvent Notify;
    TCloseQueryEvent CloseQuery;
};

// Gives each control to the field of its name. A control without a field, a field without a
// control, or a field of the wrong kind raises.
void BindFields(const std::vector<std::unique_ptr<TControl>>& controls,
                const std::vector<FieldBinding>& fields);

// The handler of that name for an event such as OnClick or OnCreate; raises when none is
// published or it does not fit the event.
TNotifyEvent NotifyHandler(const std::vector<HandlerBinding>& handlers, const std::wstring& name);
// The same for OnCloseQuery.
TCloseQueryEvent CloseQueryHandler(const std::vector<HandlerBinding>& handlers,
                                   const std::wstring& name);

} // namespace platform
