/*
 * Ties a form's definition to its code by comparing names exactly. BindFields goes through the
 * controls first and the fields second, so that a name missing on either side raises; the two
 * handler functions share one lookup and differ in the event they take from the entry it finds.
 */
#include "platform/forms/FormBinding.h"

#include "platform/system/Exception.h"

#include <algorithm>

namespace platform {

namespace {

// The reference points into the vector and lasts no longer than it; of two entries with one name
// the first is used.
const HandlerBinding& Published(const std::vector<HandlerBinding>& handlers,
                                const std::wstring& name) {
    const auto found = std::find_if(handlers.begin(), handlers.end(),
                                    [&](const HandlerBinding& h) { return h.Name == name; });
    if (found == handlers.end())
        throw Exception(L"The form has no handler " + name);
    return *found;
}

} // namespace

void BindFields(const std::vector<std::unique_ptr<TControl>>& controls,
                const std::vector<FieldBinding>& fields) {
    for (const auto& control : controls) {
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldBinding& f) {
            return f.Name == control->Name();
        });
        if (field == fields.end())
            throw Exception(L"The form has no field " + control->Name());
        // Fields are assigned as the loop goes, so an error here leaves those of earlier controls
        // set.
        if (!field->Assign(*control))
            throw Exception(L"The field " + control->Name() + L" is of another kind");
    }
    for (const FieldBinding& field : fields) {
        if (std::none_of(controls.begin(), controls.end(),
                         [&](const auto& c) { return c->Name() == field.Name; }))
            throw Exception(L"The form definition has no control " + field.Name);
    }
}

TNotifyEvent NotifyHandler(const std::vector<HandlerBinding>& handlers, const std::wstring& name) {
    // An entry that has just its CloseQuery set is found by name, but its Notify is empty and is
    // refused.
    const TNotifyEvent& handler = Published(handlers, name).Notify;
    if (!handler)
        throw Exception(L"The handler " + name + L" does not fit its event");
    return handler;
}

TCloseQueryEvent CloseQueryHandler(const std::vector<HandlerBinding>& handlers,
                                   const std::wstring& name) {
    const TCloseQueryEvent& handler = Published(handlers, name).CloseQuery;
    if (!handler)
        throw Exception(L"The handler " + name + L" does not fit its event");
    return handler;
}

} // namespace platform
