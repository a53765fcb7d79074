// Answers torvo://localhost/<path> from the embedded assets, with the policy header on every answer.

#include "platform/gtk/scheme_handler.h"

#include <string>

#include "platform/gtk/web_policy.h"

namespace torvo::platform::gtk {

namespace {

// The body moves into a heap string whose buffer the GBytes wraps without a copy; the free
// function deletes that string once the last reference to the bytes is dropped, which may be after
// this function returns.
void finish_with(WebKitURISchemeRequest* request, int status, const char* reason, const std::string& content_type,
                 std::string body, const std::string& csp) {
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, status, reason);
    webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
    // Every answer, a 404 included, carries the content security policy header.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Only the references this function took are dropped here; the request has already been
    // finished with the response.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace

// The scheme is registered with no destroy notify, so the context never releases `this`, which is
// why the handler must outlive it.
void SchemeHandler::install(WebKitWebContext* context) {
    const std::string scheme(kScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &SchemeHandler::on_request, this, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                          scheme.c_str());
}

void SchemeHandler::on_request(WebKitURISchemeRequest* request, gpointer self) {
    static_cast<SchemeHandler*>(self)->answer(request);
}

void SchemeHandler::answer(WebKitURISchemeRequest* request) {
    const std::string& csp = config_.content_security_policy;
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    // A URI that is not our own is answered 404 before any path is looked at.
    if (!uri || !is_own_uri(uri)) {
        finish_with(request, 404, "Not Found", "text/plain", "not found", csp);
        return;
    }
    const char* raw_path = webkit_uri_scheme_request_get_path(request);
    // Decoded, but an escaped "/" would change which entry answers: refuse it.
    gchar* path = g_uri_unescape_string(raw_path && *raw_path ? raw_path : "/", "/");
    std::optional<ServedFile> file;
    // A null path, or no lookup in the config, leaves `file` empty and ends in the 404 below.
    if (path && config_.lookup) file = config_.lookup(path);
    g_free(path);
    if (!file) {
        finish_with(request, 404, "Not Found", "text/plain", "not found", csp);
        return;
    }
    // The body is moved, not copied, into the response.
    finish_with(request, 200, "OK", file->content_type, std::move(file->body), csp);
}

}  // namespace torvo::platform::gtk
