// One HTTP(S) GET with a limit on the whole exchange, its body streamed to a file descriptor.

#include "update/fetcher/http_get.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace torvo::update {
namespace {

struct Sink {
    int fd = -1;
    std::size_t written = 0;
    std::size_t max = 0;
};

bool write_all(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

size_t on_data(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // A short count makes curl abort the transfer.
    if (sink->written + n > sink->max || !write_all(sink->fd, data, n)) return 0;
    sink->written += n;
    return n;
}

}  // namespace

bool http_get(const char* url, int out, const HttpLimits& limits) {
    // One exchange per process: nothing else races the global initialisation.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return false;
    Sink sink{out, 0, limits.max_body};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url);
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.whole_exchange.count()));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // threads: no SIGALRM-based resolver timeouts
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");  // never downgraded by a redirect
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Torvo update check");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    if (curl_easy_perform(h) != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status <= 299;
}

}  // namespace torvo::update
