// RequireField: one check for the fields a scene builder must set.
//
// A component's designer fields (templates, texts, panels) are set by the
// scene builders and templates; one left empty is a fault of the build, not
// of the player, so the component logs it and goes on without that part. The
// log names the component, the field and what sets it, so the line points
// at the builder to fix:
//   InGameUI: field 'coinTxt' is not set (set by the HUD template)
// A component asks every frame or every contact, so each object logs each of
// its fields once: the reports already made are kept by object id (unique in
// the process) and field name. They are only ever made on a fault, so the
// list stays as small as the faults are few. Main thread only.
#pragma once

#include <string_view>

#include "engine/core/object.h"

// Logs the empty field as an error, the first time for this object and field;
// returns false so a check reads `if (!ReportMissingField(...)) return;`.
// `setBy` names what sets the field; empty leaves the parenthesis out.
bool ReportMissingField(const engine::Object& owner, std::string_view component,
                        std::string_view field, std::string_view setBy);

// Whether `value` (a Ref, a pointer, a template) is set; an empty one is
// reported once as above.
template <class P>
bool RequireField(const engine::Object& owner, const P& value, std::string_view field,
                  std::string_view component, std::string_view setBy) {
    if (value) return true;
    return ReportMissingField(owner, component, field, setBy);
}
