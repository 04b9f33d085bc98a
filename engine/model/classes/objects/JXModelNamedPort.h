#pragma once
// Output ports named after their model (a button's link port, an event observer's port): after a
// load the port takes the model's "Name". A name that another attribute of the model already
// carries cannot go to the port as well; the port then keeps its name and the load goes on, so
// code that follows such a port reaches it through the model's getter, never by the model's name.
// Such a port is no row of its class's attribute table: its name is the model's own, so the
// constructor makes it and the copying constructor finds it under the source port's name.
#include <string>

class JXBaseAttribute;
class JXModel;

// The port of a model under construction, appended under the model's name: an output keeping a
// single link, so that copies of its partner do not take the link over.
JXBaseAttribute* makePortNamedAfterModel(JXModel& model, const std::string& name);
// The copy's port: its attribute named like the source's port; null without a source port.
JXBaseAttribute* findCopiedPort(const JXModel& copy, const JXBaseAttribute* sourcePort);

// Gives the port the model's current "Name" (reported). When another attribute of the model
// carries that name, the port keeps its own and one line is logged:
//   [<tag>] <kind> "<name>" (id <id>): its <port> keeps the name "<port name>", another attribute
//   is named like the <kind>
// Nothing happens for a null port or a port that bears the name already.
void renamePortAfterModel(JXModel& model, JXBaseAttribute* port, const char* tag, const char* kind, const char* portWords);
