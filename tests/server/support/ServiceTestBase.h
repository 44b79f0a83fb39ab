/*
 * Lets the tests of a suite share one running service process and builds multipart bodies to send
 * to it. The suite's set-up starts the process, each test's set-up resets its state over the
 * control paths, and the tear-down stops it, so harness() is valid only between the two.
 */
#pragma once

#include "ServiceHarness.h"
#include "StrictRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace murvo::test {

// One service per test suite; each test starts with no scripts, an empty log and default settings.
class ServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { harness_ = new ServiceHarness(); }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }
    void SetUp() override { harness().reset(); }

    static ServiceHarness& harness() { return *harness_; }
    static httplib::Client& http() { return harness().http(); }

private:
    static inline ServiceHarness* harness_ = nullptr;
};

// A multipart body laid out byte for byte as the program writes it.
struct FormPart {
    std::string name;
    std::string value;
    bool isFile = false;
};
inline std::string multipartBody(const std::string& boundary, const std::vector<FormPart>& parts) {
    std::string body;
    for (const auto& p : parts) {
        body += "--" + boundary + "\r\n";
        if (p.isFile) {
            // The file's name and type follow its first four bytes, not a field of the part: a
            // value starting with OggS is sent as audio.ogg, anything else, even an empty value,
            // as audio.wav. The part's name is not used here.
            const bool ogg = p.value.size() >= 4 && p.value.compare(0, 4, "OggS") == 0;
            body += std::string("Content-Disposition: form-data; name=\"file\"; filename=\"") +
                    (ogg ? "audio.ogg" : "audio.wav") + "\"\r\nContent-Type: " + (ogg ? "audio/ogg" : "audio/wav") +
                    "\r\n\r\n";
        } else {
            body += "Content-Disposition: form-data; name=\"" + p.name + "\"\r\n\r\n";
        }
        body += p.value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

inline const std::string kBoundary = "6F0C2B1E-4A8D-4C3B-9E21-7D5A3F9B8C10";
inline const std::string kFormType = "multipart/form-data; boundary=" + kBoundary;

}  // namespace murvo::test
