// Wiring the session functions to command names, argument specs and JSON answers.

#include "pty/pty_commands.h"

#include "pty/pty_inspect.h"
#include "pty/pty_sessions.h"
#include "pty/shells.h"

namespace torvo {

namespace {

using nlohmann::json;

// A failure becomes the registry's error answer, and success becomes JSON null.
CommandResult to_answer(const Result<void>& r) {
    if (!r) return make_error(r.error());
    return json(nullptr);
}

// An absent value answers null rather than an empty string, so the UI can tell "nothing" from an
// empty name or path.
json optional_string(const std::optional<std::string>& s) { return s ? json(*s) : json(nullptr); }

}  // namespace

void register_pty_commands(CommandRegistry& registry, PtyState& state, Emitter& emitter) {
    // The handlers copy these pointers, so they own neither object, and both must stay alive as
    // long as the registry can dispatch.
    PtyState* st = &state;
    Emitter* em = &emitter;

    // This takes no arguments and answers an array of shell descriptions in the order list_shells
    // gives them.
    registry.add({"list_shells", Dispatch::Sync, {}, [](const Args&) -> CommandResult {
                      json out = json::array();
                      for (const auto& info : list_shells()) out.push_back(to_json(info));
                      return out;
                  }});

    registry.add({"pty_create",
                  Dispatch::Async,
                  {{"cols", ArgType::U16},
                   {"rows", ArgType::U16},
                   {"shellId", ArgType::OptString},
                   {"cwd", ArgType::OptString},
                   {"id", ArgType::OptString}},
                  [st, em](const Args& a) -> CommandResult {
                      // Without an "id" argument, pty_create makes a random one.
                      PtyCreateOptions o{a.u16("cols"), a.u16("rows"), a.opt_str("shellId"), a.opt_str("cwd"),
                                         a.opt_str("id")};
                      auto id = pty_create(*st, *em, o);
                      if (!id) return make_error(id.error());
                      // The answer is the session id as a JSON string, whether it was given or
                      // generated.
                      return json(id.value());
                  }});

    // A restarted page takes over a running session: its recent output as one
    // "pty:replay:<id>" event, then a size change that makes full-screen programs redraw.
    registry.add({"pty_attach",
                  Dispatch::Async,
                  {{"id", ArgType::String}, {"cols", ArgType::U16}, {"rows", ArgType::U16}},
                  [st, em](const Args& a) {
                      // An unknown id is an error here ("the session has ended"), unlike the other
                      // session commands.
                      return to_answer(pty_attach(*st, *em, a.str("id"), a.u16("cols"), a.u16("rows")));
                  }});

    // Writing to an unknown id succeeds and does nothing, because pty_write returns success when
    // there is no session.
    registry.add({"pty_write", Dispatch::Async, {{"id", ArgType::String}, {"data", ArgType::String}},
                  [st](const Args& a) { return to_answer(pty_write(*st, a.str("id"), a.str("data"))); }});

    registry.add({"pty_resize",
                  Dispatch::Async,
                  {{"id", ArgType::String}, {"cols", ArgType::U16}, {"rows", ArgType::U16}},
                  [st](const Args& a) {
                      // Like pty_write, resizing an unknown id answers null rather than an error.
                      return to_answer(pty_resize(*st, a.str("id"), a.u16("cols"), a.u16("rows")));
                  }});

    registry.add({"pty_close", Dispatch::Async, {{"id", ArgType::String}}, [st](const Args& a) -> CommandResult {
                      // This always answers null, whether or not the id was known.
                      pty_close(*st, a.str("id"));
                      return json(nullptr);
                  }});

    registry.add({"pty_cwd", Dispatch::Async, {{"id", ArgType::String}}, [st](const Args& a) -> CommandResult {
                      // This answers null for an unknown id, otherwise the live directory or,
                      // failing that, the start directory.
                      return optional_string(pty_cwd(*st, a.str("id")));
                  }});

    registry.add({"pty_busy", Dispatch::Async, {{"id", ArgType::String}}, [st](const Args& a) -> CommandResult {
                      return optional_string(pty_busy(*st, a.str("id")));
                  }});

    registry.add({"pty_idle", Dispatch::Async, {{"id", ArgType::String}}, [st](const Args& a) -> CommandResult {
                      // An unknown id answers false.
                      return json(pty_idle(*st, a.str("id")));
                  }});

    registry.add({"pty_ack", Dispatch::Async, {{"id", ArgType::String}, {"events", ArgType::U16}},
                  [st](const Args& a) -> CommandResult {
                      // The U16 spec caps one acknowledgement at 65535 events.
                      pty_ack(*st, a.str("id"), a.u16("events"));
                      return json(nullptr);
                  }});
}

}  // namespace torvo
