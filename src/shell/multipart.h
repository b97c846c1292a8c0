// multipart/form-data bodies built in memory, framed as Go's mime/multipart
// writes them, and the Go-style %q quoting used in their part headers.
#pragma once

#include <string>
#include <string_view>

// Go's %q of a text: double-quoted; " and \ escaped with a backslash; \a \b
// \f \n \r \t \v; other control bytes, DEL and bytes that are not valid UTF-8
// as \xhh; non-printable characters as \uhhhh or \Uhhhhhhhh; printable
// characters (non-ASCII included) unchanged.
std::string goQuote(std::string_view text);

// One multipart/form-data body. Parts follow each other in the order they are
// started; writes go into memory and cannot fail.
class MultipartWriter {
 public:
  // A random boundary of 60 hexadecimal digits.
  MultipartWriter();
  explicit MultipartWriter(std::string boundary);

  const std::string& boundary() const { return m_boundary; }
  // "multipart/form-data; boundary=" + boundary.
  std::string formDataContentType() const;

  // Starts a part whose header lines are exactly these, in this order.
  void startPart(std::string_view headerLines);
  // Appends bytes to the current part.
  void write(std::string_view bytes);
  // A plain field: Content-Disposition: form-data; name=%q, then the value.
  void writeField(std::string_view name, std::string_view value);
  // Writes the closing boundary line; the body is complete afterwards.
  void close();

  const std::string& body() const { return m_body; }

 private:
  std::string m_boundary;
  std::string m_body;
  bool m_hasParts = false;
};

// Starts a file part with two header lines: Content-Disposition
// "form-data; name=%q; filename=%q" and Content-Type contentType. The file's
// bytes follow with writer.write().
void createFormFileWithType(MultipartWriter& writer, std::string_view fieldName, std::string_view fileName,
                            std::string_view contentType);
