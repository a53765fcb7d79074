// Command wrappers for the clipboard bridge and the paste store.

#include "paste/paste_commands.h"

#include "paste/clipboard_bridge.h"
#include "paste/paste_store.h"

namespace torvo {

// Every command captures state and app by reference, so both must outlive the registry's commands.
void register_paste_commands(CommandRegistry& registry, paste::PasteState& state, platform::App& app) {
    registry.add(Command{"read_clipboard", Dispatch::Sync, {}, [&state, &app](const Args&) -> CommandResult {
                             // A failure to store a clipboard image (paste directory, PNG write)
                             // becomes the command's error. An empty clipboard is not an error; it
                             // answers {"kind": "empty"}.
                             auto content = paste::read_clipboard(app.clipboard(), state);
                             if (!content) return make_error(content.error());
                             return paste::to_json(content.value());
                         }});
    registry.add(Command{"write_clipboard", Dispatch::Sync, {{"text", ArgType::String}},
                         [&app](const Args& args) -> CommandResult {
                             auto done = paste::write_clipboard(app.clipboard(), args.str("text"));
                             if (!done) return make_error(done.error());
                             // Success answers null.
                             return nlohmann::json(nullptr);
                         }});
    // The X primary selection: a mouse selection becomes it, a middle click pastes it.
    registry.add(Command{"read_primary", Dispatch::Sync, {}, [&app](const Args&) -> CommandResult {
                             auto text = paste::read_primary(app.clipboard());
                             // An empty or text-less selection answers null, never an error.
                             return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
                         }});
    registry.add(Command{"write_primary", Dispatch::Sync, {{"text", ArgType::String}},
                         [&app](const Args& args) -> CommandResult {
                             // The text is handed to the platform as given, with no NUL or UTF-8
                             // filtering of the kind applied when reading.
                             auto done = app.clipboard().write_primary_text(args.str("text"));
                             if (!done) return make_error(done.error());
                             return nlohmann::json(nullptr);
                         }});
    registry.add(Command{"save_pasted_image", Dispatch::Sync, {{"bytes", ArgType::Bytes}, {"ext", ArgType::String}},
                         [&state](const Args& args) -> CommandResult {
                             // The bytes are saved as given, with no check that they are an image.
                             // Only the normalised ext picks the name's suffix, for example "JPEG"
                             // gives "jpeg" and "" gives "png". The answer is the saved file's
                             // path.
                             auto path = paste::save_pasted_image(state, args.bytes("bytes"), args.str("ext"));
                             if (!path) return make_error(path.error());
                             return nlohmann::json(path.value());
                         }});
}

}  // namespace torvo
