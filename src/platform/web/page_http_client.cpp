/*
 * Passes each request to script in the page, which starts a fetch and returns a number at once;
 * when the fetch settles, it stores [status, bytes, problem] under that number. collect asks the
 * page for any stored number, reads its status and sizes, copies the bytes and problem into the
 * module's memory and deletes the entry, repeating until none is left.
 */
#include "platform/web/page_http_client.h"

#include <emscripten.h>

#include <string>

// The page keeps each request's outcome in Module.httpAnswers by its number
// until the game takes it: [status, bytes, problem].
EM_JS(int, shooter_http_send,
      (const char* method, const char* url, const char* type, const void* body, int length, int most), {
    var answers = Module["httpAnswers"] = Module["httpAnswers"] || {};
    var id = Module["httpNext"] = (Module["httpNext"] || 0) + 1;
    var init = {method: UTF8ToString(method), cache: "no-store", redirect: "error"};
    if (length > 0 || init.method === "POST") {
        // A body and its content type go along only when there are bytes or the method is POST;
        // the bytes are copied out of the module's heap.
        init.body = HEAPU8.slice(body, body + length);
        init.headers = {"Content-Type": UTF8ToString(type)};
    }
    var stop = typeof AbortController === "function" ? new AbortController() : null;
    if (stop) {
        init.signal = stop.signal;
        // Aborts after 10 seconds; where AbortController is missing, a request has no time limit
        // here.
        setTimeout(function() { stop.abort(); }, 10000);
    }
    fetch(UTF8ToString(url), init)
        .then(function(response) {
            return response.arrayBuffer().then(function(bytes) {
                // An answer over the limit (kMostAnswerBytes, passed in by send) is stored as a
                // failure with status 0 and no bytes.
                answers[id] = bytes.byteLength > most
                    ? [0, null, "its answer is longer than " + most + " bytes"]
                    : [response.status, new Uint8Array(bytes), ""];
            });
        })
        .catch(function(error) {
            // Failures also get status 0; the problem text tells a timeout from any other error.
            answers[id] = [0, null, error && error.name === "AbortError" ? "no answer in time" : "cannot connect"];
        });
    return id;
});

// The number of an answer that has come, 0 when none has.
EM_JS(int, shooter_http_ready, (), {
    var answers = Module["httpAnswers"] || {};
    for (var id in answers) return Number(id);
    return 0;
});

EM_JS(int, shooter_http_status, (int id), { return Module["httpAnswers"][id][0]; });

EM_JS(int, shooter_http_length, (int id), {
    var bytes = Module["httpAnswers"][id][1];
    return bytes ? bytes.length : 0;
});

EM_JS(int, shooter_http_problem_length, (int id), { return lengthBytesUTF8(Module["httpAnswers"][id][2]); });

// Copies the answer's bytes and its problem out and forgets it.
EM_JS(void, shooter_http_take, (int id, void* bytes, char* problem, int problemSize), {
    var answer = Module["httpAnswers"][id];
    if (answer[1]) HEAPU8.set(answer[1], bytes);
    stringToUTF8(answer[2], problem, problemSize);
    delete Module["httpAnswers"][id];
});

namespace platform {

std::uint64_t PageHttpClient::send(const HttpRequest& request) {
    return static_cast<std::uint64_t>(shooter_http_send(request.method.c_str(), request.url.c_str(),
                                                        request.contentType.c_str(), request.body.data(),
                                                        static_cast<int>(request.body.size()),
                                                        static_cast<int>(kMostAnswerBytes)));
}

std::vector<HttpAnswer> PageHttpClient::collect() {
    std::vector<HttpAnswer> answers;
    // Numbers start at 1, so 0 from the page ends the loop.
    for (int id; (id = shooter_http_ready()) != 0;) {
        HttpAnswer answer;
        answer.id = static_cast<std::uint64_t>(id);
        answer.status = shooter_http_status(id);
        // Zero when the answer has no bytes, in which case take copies none.
        answer.body.resize(static_cast<std::size_t>(shooter_http_length(id)));
        // One extra byte for the terminator that stringToUTF8 writes, removed again after the
        // copy.
        std::string problem(static_cast<std::size_t>(shooter_http_problem_length(id)) + 1, '\0');
        shooter_http_take(id, answer.body.data(), problem.data(), static_cast<int>(problem.size()));
        problem.resize(problem.size() - 1);
        answer.problem = problem;
        answers.push_back(std::move(answer));
    }
    return answers;
}

}  // namespace platform
