#include "core/session.h"

namespace qel {
namespace {

// Never freed: lists that live until exit leave its registries from their destructors.
Session* current = nullptr;

}  // namespace

Session::~Session()
{
    // The parts go first: their lists leave the registries, which are still here.
    parts_.clear();
}

Session& CurrentSession()
{
    if (!current)
        current = new Session;
    return *current;
}

SessionScope::SessionScope() : session_(std::make_unique<Session>()), previous_(&CurrentSession())
{
    current = session_.get();
}

SessionScope::~SessionScope()
{
    session_.reset();
    current = previous_;
}

}  // namespace qel
