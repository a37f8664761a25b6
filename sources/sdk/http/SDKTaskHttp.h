#pragma once

#include "sdk/http/SDKTaskBase.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace qv::cloud::sdk {

/// One call to the cloud API, with the input `Req` and the result `Resp`. An endpoint derives from it and supplies the
/// request body and the reading of the reply. The steps run on the task library's pool, and each holds a share of the
/// task, which therefore must be owned by a shared pointer.
template <class Req, class Resp>
class SDKTaskHttp : public SDKTaskBase, public std::enable_shared_from_this<SDKTaskHttp<Req, Resp>>
{
public:
    using Request = Req;
    using Response = Resp;

    /// Call it once, before any other thread knows the task.
    void start(Req const& request)
    {
        auto self = this->shared_from_this();
        m_request = request;
        m_doneTask = createTask().then([self](pplx::task<Resp> const& outcome) {
            observe(pplx::create_task([self] { self->notifyFinished(); }));
            return outcome.get();
        });
        observe(m_doneTask);
    }

    Resp get() const { return m_doneTask.get(); }

protected:
    using SDKTaskBase::SDKTaskBase;

    [[nodiscard]] virtual Bytes prepareRequest(Req const& request) const = 0;
    [[nodiscard]] virtual pplx::task<Resp> processResponse(web::http::http_response const& response) const = 0;

    [[nodiscard]] Req const& request() const { return m_request; }

private:
    /// One attempt, and as many more as renewing the session calls for.
    pplx::task<Resp> createTask()
    {
        auto self = this->shared_from_this();
        return pplx::create_task([self] { return self->doRequest(); }, cancellationToken())
            .then([self](pplx::task<Resp> const& attempt) { return self->mapOutcome(attempt); });
    }

    pplx::task<Resp> doRequest()
    {
        auto self = this->shared_from_this();
        return send(prepareRequest(m_request)).then([self](web::http::http_response const& response) {
            return self->processResponse(response);
        });
    }

    pplx::task<Resp> mapOutcome(pplx::task<Resp> const& attempt)
    {
        try {
            return pplx::task_from_result(attempt.get());
        } catch (...) {
            auto self = this->shared_from_this();
            return recoverFrom(std::current_exception()).then([self](std::string accessToken) {
                self->setToken(std::move(accessToken));
                return self->createTask();
            });
        }
    }

    bool isDone() const final { return m_doneTask.is_done(); }

    Req m_request{};
    pplx::task<Resp> m_doneTask;
};

/// A call that only reads: a GET without a body.
template <class Req, class Resp>
class SDKTaskHttpGet : public SDKTaskHttp<Req, Resp>
{
protected:
    using SDKTaskHttp<Req, Resp>::SDKTaskHttp;

    Bytes prepareRequest(Req const& /*request*/) const override { return {}; }

    void prepareRequestHeaders(web::http::http_request& request) const override
    {
        SDKTaskBase::prepareRequestHeaders(request);
        request.set_method(web::http::methods::GET);
    }
};

} // namespace qv::cloud::sdk
