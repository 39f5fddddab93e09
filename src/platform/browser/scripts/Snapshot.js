// The snapshot of the page: the top document and the document of each frame of the top window.
function documentEntry(frame, doc) {
    if (!doc)
        return {frame: frame, readable: false};
    var describe = describer(doc);
    return {
        frame: frame,
        readable: true,
        address: doc.URL,
        domain: doc.domain,
        title: doc.title,
        forms: describe.forms.map(describe.form),
        elements: Array.prototype.map.call(doc.querySelectorAll(READ_SELECTOR), describe.element)
    };
}

var documents = [documentEntry(0, document)];
for (var frame = 1; frame <= window.frames.length; ++frame)
    documents.push(documentEntry(frame, documentOfFrame(frame)));
return JSON.stringify({documents: documents});
