// The loop plan of a line ("Linienübersicht"): the line's elements as symbols in line order,
// eight to a row, with their numbers and addresses and the connections between them. The
// printed plan and the line-overview window draw it with their own small differences.
#pragma once

#include <string>

#include "doc/PrintContext.h"
#include "draw/Canvas.h"

namespace merlux::doc {

enum class LoopPlanStyle { Printed, Screen };

// The line a plan of `line` shows: the line itself when it has elements, else the nearest
// line with elements upward (direction 1) or downward (0), at most 48 steps; a number that
// ends above 47 becomes 48. A search that finds nothing ends on a line without elements.
int LoopPlanLine(const Installation& m, int line, int direction);

// The line-overview window's next and previous: the line it steps to, or 0 when no line
// with elements lies that way (the window then keeps its page and says so).
int NextLineWithElements(const Installation& m, int line);
int PreviousLineWithElements(const Installation& m, int line);

// Board ("Linienrechner") of a line: 1 for lines 1 to 16, 2 for 17 to 32, 3 for 33 to 48.
int BoardOfLine(int line);
// "Platz " + place, and the connection: "j-(j+1)" for a ring line, "j" otherwise.
std::string SlotText(const Line& line);
std::string ConnectionText(const Line& line);

// Job title of a line's plan: line number + "_" + text 248.
std::string LoopPlanTitle(int line);

// `PrintLoopPlan` (Printed) and the line-overview page (Screen) of exactly `line`.
void DrawLoopPlan(draw::Canvas& canvas, const PrintContext& context, int line, LoopPlanStyle style);

}  // namespace merlux::doc
