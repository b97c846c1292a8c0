(function () {
  var body = document.body;
  try {
    if (localStorage.getItem("mirovoSidebarCollapsed") === "true") body.classList.add("sidebar-collapsed");
  } catch (e) {}
  var toggle = document.getElementById("sidebarToggle");
  if (toggle) {
    toggle.addEventListener("click", function () {
      var collapsed = body.classList.toggle("sidebar-collapsed");
      try {
        localStorage.setItem("mirovoSidebarCollapsed", collapsed ? "true" : "false");
      } catch (e) {}
    });
  }
  document.querySelectorAll("[data-path]").forEach(function (el) {
    el.addEventListener("click", function () {
      var path = el.getAttribute("data-path");
      if (path) window.location.href = path;
    });
  });
  var beta = document.getElementById("betaToolsToggle");
  if (beta) {
    beta.addEventListener("click", function () {
      var enabled = beta.getAttribute("data-enabled") === "true";
      fetch("/api/betaTools", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ enabled: !enabled }),
      })
        .catch(function () {})
        .then(function () {
          window.location.reload();
        });
    });
  }
})();
