// MRAID Checker: one row per file, either "OK" or its issues with their
// severity badges, titles (with the line of the call) and details.
setupScannerPage({
  api: "/api/mraid",
  summary: function (outcome) {
    var results = outcome.results || [];
    var review = results.filter(function (r) {
      return !r.ok;
    }).length;
    var text = "Scanned " + results.length + " HTML file(s). " + review + " file(s) need review.";
    if (outcome.skipped) text += " Skipped " + outcome.skipped + " " + (outcome.skippedReason || "file(s).");
    return text;
  },
  renderResults: function (results) {
    var rows = results.map(function (result) {
      var cell;
      if (result.ok) {
        cell = '<span class="badge ok">OK</span>';
      } else {
        cell =
          '<ul class="issues">' +
          (result.issues || [])
            .map(function (issue) {
              var title = issue.line ? " line " + issue.line + ": " + issue.title : " " + issue.title;
              return (
                '<li class="issue"><span class="badge ' + escapeHtml(issue.severity) + '">' +
                escapeHtml(issue.severity) + "</span>" +
                '<span class="issue-title">' + escapeHtml(title) + "</span>" +
                '<div class="issue-detail">' + escapeHtml(issue.detail) + "</div></li>"
              );
            })
            .join("") +
          "</ul>";
      }
      return '<tr><td class="mono wrap">' + escapeHtml(result.file) + "</td><td>" + cell + "</td></tr>";
    });
    return (
      '<table class="data-table"><thead><tr><th>File</th><th>Results</th></tr></thead><tbody>' +
      rows.join("") + "</tbody></table>"
    );
  },
});
