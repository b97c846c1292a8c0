// Base64 Scanner: one row per file with its non-inlined asset references.
setupScannerPage({
  api: "/api/base64",
  summary: function (outcome) {
    var results = outcome.results || [];
    var withAssets = results.filter(function (r) {
      return !r.ok;
    }).length;
    return "Scanned " + results.length + " HTML file(s). " + withAssets + " contain non-base64 assets.";
  },
  renderResults: function (results) {
    var rows = results.map(function (result) {
      var assets = result.assets || [];
      var badge = result.ok ? '<span class="badge ok">OK</span>' : '<span class="badge err">Review</span>';
      var list =
        assets.length === 0
          ? '<span class="muted">None</span>'
          : '<ul class="asset-list mono">' +
            assets
              .map(function (asset) {
                return "<li>" + escapeHtml(asset) + "</li>";
              })
              .join("") +
            "</ul>";
      return (
        "<tr><td>" + badge + '</td><td class="mono wrap">' + escapeHtml(result.file) + "</td><td>" + assets.length +
        '</td><td class="wrap">' + list + "</td></tr>"
      );
    });
    return (
      '<table class="data-table"><thead><tr><th style="width: 90px">Status</th><th>File</th>' +
      '<th style="width: 90px">Issues</th><th>Non-base64 assets</th></tr></thead><tbody>' +
      rows.join("") + "</tbody></table>"
    );
  },
});
