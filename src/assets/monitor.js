// Runs inside a Mintegral ad, before the ad's own scripts, and reports what
// the ad does to the runtime checklist page: lifecycle calls, audio, the
// preview utility's review items and uncaught errors. It also lets that page
// mute every sound the ad makes. Every hook is guarded so that the monitor
// never breaks the ad, and markers keep a second copy from wrapping again.
(function () {
  "use strict";
  var w = window;

  // 1. The journal and the two deliveries of a notification.
  if (!w.__mirovoMtgEvents) w.__mirovoMtgEvents = [];
  function notify(name, extra) {
    extra = extra || {};
    try {
      w.__mirovoMtgEvents.push({ name: name, extra: extra });
    } catch (e) {}
    try {
      if (typeof w.parent.__mirovoMtgNotify === "function") w.parent.__mirovoMtgNotify(name, extra);
    } catch (e) {}
    try {
      w.parent.postMessage({ type: "lifecycle", name: name, extra: extra }, "*");
    } catch (e) {}
  }

  // 2.
  notify("__ping__");

  // 3. Mute: the runtime page sets __mirovoMuted and calls this.
  ["__mirovoAudioContexts", "__mirovoMasterGains", "__mirovoAudioDestinations", "__mirovoMediaElements"].forEach(
    function (list) {
      if (!Array.isArray(w[list])) w[list] = [];
    }
  );
  w.__mirovoApplyMutedState = function () {
    var muted = !!w.__mirovoMuted;
    w.__mirovoMasterGains.forEach(function (gain) {
      try {
        gain.gain.value = muted ? 0 : 1;
      } catch (e) {}
    });
    w.__mirovoMediaElements.forEach(function (el) {
      try {
        el.muted = muted;
        el.volume = muted ? 0 : 1;
      } catch (e) {}
    });
  };

  // 4. Audio contexts: every context's output passes through one master gain.
  function routeConnectThroughMasterGains() {
    try {
      var proto = w.AudioNode && w.AudioNode.prototype;
      if (!proto || typeof proto.connect !== "function" || proto.connect.__mirovo) return;
      var realConnect = proto.connect;
      var connect = function () {
        var args = Array.prototype.slice.call(arguments);
        try {
          var i = w.__mirovoAudioDestinations.indexOf(args[0]);
          if (i >= 0 && w.__mirovoMasterGains[i] && w.__mirovoMasterGains[i] !== this) args[0] = w.__mirovoMasterGains[i];
        } catch (e) {}
        return realConnect.apply(this, args);
      };
      connect.__mirovo = true;
      proto.connect = connect;
    } catch (e) {}
  }
  function captureAudioContexts(key) {
    try {
      var Real = w[key];
      if (typeof Real !== "function" || Real.__mirovoProxy) return;
      var Captured = function (options) {
        var ctx = arguments.length ? new Real(options) : new Real();
        var routed = false;
        try {
          var gain = ctx.createGain();
          gain.gain.value = w.__mirovoMuted ? 0 : 1;
          gain.connect(ctx.destination);
          w.__mirovoAudioContexts.push(ctx);
          w.__mirovoMasterGains.push(gain);
          w.__mirovoAudioDestinations.push(ctx.destination);
          routed = true;
          routeConnectThroughMasterGains();
        } catch (e) {}
        notify("audioContext", { state: (ctx && ctx.state) || "", routed: routed });
        return ctx;
      };
      Captured.prototype = Real.prototype;
      Captured.__mirovoProxy = true;
      w[key] = Captured;
    } catch (e) {}
  }
  captureAudioContexts("AudioContext");
  captureAudioContexts("webkitAudioContext");

  // 5. Media elements, muted through their own flag and volume.
  try {
    var media = w.HTMLMediaElement && w.HTMLMediaElement.prototype;
    if (media && typeof media.play === "function" && !media.play.__mirovo) {
      var realPlay = media.play;
      var play = function () {
        try {
          if (w.__mirovoMediaElements.indexOf(this) < 0) w.__mirovoMediaElements.push(this);
          w.__mirovoApplyMutedState();
          notify("audioContext", { state: "media-play", routed: true });
        } catch (e) {}
        return realPlay.apply(this, arguments);
      };
      play.__mirovo = true;
      media.play = play;
    }
  } catch (e) {}

  // 6. The preview utility: review mode on, and its review items reported.
  function alwaysTrue(obj, key) {
    if (typeof obj[key] === "function") {
      obj[key] = function () {
        return true;
      };
    } else {
      Object.defineProperty(obj, key, {
        configurable: true,
        enumerable: true,
        get: function () {
          return true;
        },
        set: function () {},
      });
    }
  }
  function patchPreviewUtility(mw) {
    try {
      if (!mw || (typeof mw !== "object" && typeof mw !== "function") || mw.__mirovoMwPatched) return mw;
      mw.__mirovoMwPatched = true;
      alwaysTrue(mw, "_hasReview");
      alwaysTrue(mw, "_isPreview");
      var realEmit = mw.emitCheckData;
      if (typeof realEmit === "function" && !realEmit.__mirovo) {
        var emit = function (item) {
          var result = realEmit.apply(this, arguments);
          try {
            if (item && item.type) notify("sdkCheck", { type: item.type, value: item.value, msg: item.msg || "" });
          } catch (e) {}
          return result;
        };
        emit.__mirovo = true;
        mw.emitCheckData = emit;
      }
    } catch (e) {}
    return mw;
  }
  try {
    var mwInit = patchPreviewUtility(w.MW_INIT);
    var mwSlot = Object.getOwnPropertyDescriptor(w, "MW_INIT");
    if (!mwSlot || mwSlot.configurable) {
      Object.defineProperty(w, "MW_INIT", {
        configurable: true,
        enumerable: true,
        get: function () {
          return mwInit;
        },
        set: function (value) {
          mwInit = patchPreviewUtility(value);
        },
      });
    }
  } catch (e) {}

  // 7. Previewer messages the ad posts on its own window.
  var POSTED = {
    "previewer:gameReady": "gameReady",
    "previewer:gameStart": "gameStart",
    "previewer:gameEnd": "gameEnd",
    "previewer:gameClose": "gameClose",
    "previewer:install": "install",
    "previewer:gameRetry": "gameRetry",
  };
  try {
    var realPost = w.postMessage;
    if (typeof realPost === "function" && !realPost.__mirovo) {
      var post = function (data) {
        try {
          if (data && typeof data.type === "string" && Object.prototype.hasOwnProperty.call(POSTED, data.type))
            notify(POSTED[data.type]);
        } catch (e) {}
        return realPost.apply(w, arguments);
      };
      post.__mirovo = true;
      w.postMessage = post;
    }
  } catch (e) {}

  // 8. Lifecycle functions.
  var HOOKS = {
    gameReady: function () {
      notify("gameReady");
      setTimeout(function () {
        notify("sdkCheck", { type: "game_start", value: typeof w.gameStart === "function" ? 1 : 0 });
        notify("sdkCheck", { type: "game_close", value: typeof w.gameClose === "function" ? 1 : 0 });
      }, 100);
    },
    gameEnd: function () {
      notify("sdkCheck", { type: "game_end", value: 1 });
    },
    gameStart: function () {
      notify("sdkCheck", { type: "game_start", value: 1 });
    },
    gameClose: function () {
      notify("sdkCheck", { type: "game_close", value: 1 });
    },
    install: function () {
      notify("sdkCheck", { type: "install", value: 1 });
    },
  };
  function runHook(name) {
    try {
      HOOKS[name]();
    } catch (e) {}
  }
  function observed(name, fn) {
    if (typeof fn !== "function" || fn.__mirovo) return fn;
    var wrapped = function () {
      runHook(name);
      return fn.apply(this, arguments);
    };
    wrapped.__mirovo = true;
    return wrapped;
  }
  function hookOnly(name) {
    var fn = function () {
      runHook(name);
    };
    fn.__mirovo = true;
    return fn;
  }
  ["gameReady", "gameEnd", "gameStart", "gameClose"].forEach(function (name) {
    try {
      var slot = Object.getOwnPropertyDescriptor(w, name);
      if (slot && !slot.configurable) {
        if (slot.writable) w[name] = observed(name, w[name]);
        return;
      }
      var present = w[name];
      var stored;
      Object.defineProperty(w, name, {
        configurable: true,
        enumerable: true,
        get: function () {
          return stored;
        },
        set: function (value) {
          stored = observed(name, value);
        },
      });
      if (present !== undefined) w[name] = present;
    } catch (e) {}
  });
  try {
    if (typeof w.install !== "function") w.install = hookOnly("install");
  } catch (e) {}

  // 9. After load every lifecycle name is callable and observed, including
  // functions the ad declared (a declaration replaces the accessor above).
  w.addEventListener(
    "load",
    function () {
      Object.keys(HOOKS).forEach(function (name) {
        try {
          var fn = w[name];
          if (typeof fn !== "function") w[name] = hookOnly(name);
          else if (!fn.__mirovo) w[name] = observed(name, fn);
        } catch (e) {}
      });
    },
    true
  );

  // 10. Uncaught errors and unhandled rejections.
  w.addEventListener("error", function (e) {
    try {
      notify("exception", { message: String(e.message), line: e.lineno || 0, source: e.filename || "" });
    } catch (x) {}
  });
  w.addEventListener("unhandledrejection", function (e) {
    try {
      var reason = e.reason;
      notify("exception", {
        message: reason === undefined || reason === null ? "Unhandled promise rejection" : String(reason),
      });
    } catch (x) {}
  });
})();
