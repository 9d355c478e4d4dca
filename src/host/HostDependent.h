// Base of every class that keeps a Host* (renderers, key frames, image utilities).
#pragma once

class Host;

class HostDependent {
 public:
  HostDependent() = default;
  explicit HostDependent(Host* host) : mHost(host) {}
  virtual ~HostDependent();

  // A null host throws LException 'nilP' and changes nothing.
  virtual void SetHost(Host* host);
  Host* GetHost() const { return mHost; }

  // The horizontal downsample ratio of an effect-host object that knows it; otherwise the
  // destination's width over the host's aspect width.
  float GetAspectScale() const;

 protected:
  Host* mHost = nullptr;  // not owned
};
