// The TCP client control.
#include "platform/socket.h"

#include <algorithm>

#include "platform/form.h"

namespace plat {

// Wraps a SocketImpl backend as a form's named TCP client: the constructor points each backend
// callback at its public event, delivered through the owner's Dispatch and dropped once Detach
// clears the owner. TakeFront moves bytes out of a backend's buffer.
Bytes TakeFront(Bytes& held, std::size_t most) {
  // min keeps the cut inside held: asking for 5 with 3 held takes all 3 and leaves held empty.
  const auto end = held.begin() + static_cast<std::ptrdiff_t>(std::min(most, held.size()));
  Bytes out(held.begin(), end);
  held.erase(held.begin(), end);
  return out;
}

TcpClient::TcpClient(Form& owner, std::string name, std::unique_ptr<SocketImpl> impl)
    : owner_(&owner), name_(std::move(name)), impl_(std::move(impl)) {
  impl_->onData = [this](long n) {
    // owner_ is null after Detach, so the event is dropped.
    if (!owner_) return;
    owner_->Dispatch([&] {
      if (OnDataArrival) OnDataArrival(n);
    });
  };
  impl_->onPeerClosed = [this] {
    if (!owner_) return;
    owner_->Dispatch([&] {
      if (OnClose) OnClose();
    });
  };
  impl_->onConnected = [this] {
    if (!owner_) return;
    owner_->Dispatch([&] {
      if (OnConnect) OnConnect();
    });
  };
  impl_->onError = [this](int code, const std::string& text) {
    if (!owner_) return;
    owner_->Dispatch([&] {
      if (OnError) OnError(code, text);
    });
  };
}

TcpClient::~TcpClient() {
  // Detaching before the close keeps any later backend report from reaching a handler.
  Detach();
  impl_->Close();
}

void TcpClient::Connect() {
  impl_->Connect(host_, port_);
}
void TcpClient::Close() {
  impl_->Close();
}
int TcpClient::State() const {
  return impl_->State();
}

void TcpClient::SendData(const Bytes& data) {
  // A send in any state but 7, or of no bytes, never reaches the backend.
  if (impl_->State() != kSockConnected || data.empty()) return;
  impl_->Send(data);
}

std::size_t TcpClient::BytesReceived() const {
  return impl_->BytesWaiting();
}

Bytes TcpClient::GetData(std::size_t most) {
  return impl_->Take(most);
}

void TcpClient::Detach() {
  owner_ = nullptr;
}

}  // namespace plat
