#pragma once

#include "records/modSrceenLayoutArrays.h"

#include <span>

// The tab order each layout sets: controls given their tab place one after another, so the listed controls
// end in the listed order whatever gaps the numbers leave.
struct TabAssignment {
    const char* name;
    int index; // the control array element, or -1 for a single control
    int position;
};

// The password screen's order for a layout; empty for an id outside 0 to 4.
std::span<const TabAssignment> ISPDetailsTabOrder(ScreenLayoutId layoutId);
// The service editor's order for a layout (0 and 1 share one); empty for an id outside 0 to 4.
std::span<const TabAssignment> InsertISPTabOrder(ScreenLayoutId layoutId);
// The editor's boxes that lose their tab stop in a layout before its order is set (layouts 2 and 3).
std::span<const TabAssignment> InsertISPTabStopsOff(ScreenLayoutId layoutId);

// Sets the tab places in order; an unknown control raises the registry's error.
void ApplyTabOrder(ControlRegistry& frm, std::span<const TabAssignment> order);
