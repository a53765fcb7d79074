#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for update-check tests; one thread, one request at a time.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace update_test {

struct Reply {
    int status = 200;
    std::string body;
    std::string extra_headers;  // each "Name: value\r\n"
    bool never_answer = false;  // read the request, then hold the connection silently
};

inline Reply answer(int status, std::string body, std::string extra_headers = "") {
    return Reply{status, std::move(body), std::move(extra_headers), false};
}
inline Reply silence() { return Reply{0, "", "", true}; }

class LocalHttpServer {
public:
    using Handler = std::function<Reply(const std::string& path)>;
    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();  // closes every connection, including held ones, and joins the thread

    std::string url(const std::string& path = "/latest.json") const;
    int port() const { return port_; }

private:
    void serve();

    Handler handler_;
    int listen_fd_ = -1;
    int stop_pipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};

}  // namespace update_test
