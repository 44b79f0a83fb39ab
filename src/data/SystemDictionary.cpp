/*
 * Supplies a fixed vocabulary of product names and technical terms, sorted into headed groups in
 * the code itself. groups() holds the table and allWords() flattens it, so a word is added or
 * removed in the table alone. Both build their data on first use and then hand out references to
 * the same unchanging objects.
 */
#include "data/SystemDictionary.h"

namespace murvo {

// The reference stays valid until the program's statics are destroyed, so callers may keep it
// instead of copying. Group order and word order matter, since allWords() walks them in turn.
const std::vector<SystemDictionary::Group>& SystemDictionary::groups() {
    // Initialised once, on the first call; C++ makes other threads that arrive meanwhile wait for
    // it to finish. Each entry gives a heading, then its words. Headings and some words are
    // Chinese text in the source, so the file has to stay in the encoding the compiler expects, or
    // they would come out garbled. Words are stored exactly as spelled here, capitals, dots and
    // spaces included.
    static const std::vector<Group> builtIn{
        {QStringLiteral("AI 模型"),
         {QStringLiteral("Claude"), QStringLiteral("Opus"), QStringLiteral("Sonnet"),
          QStringLiteral("Haiku"), QStringLiteral("Anthropic"), QStringLiteral("GPT"),
          QStringLiteral("ChatGPT"), QStringLiteral("OpenAI"), QStringLiteral("GPT-4o"),
          QStringLiteral("GPT-4o mini"), QStringLiteral("Gemini"), QStringLiteral("Gemini Flash"),
          QStringLiteral("Flash Lite"), QStringLiteral("Vertex AI"), QStringLiteral("Grok"),
          QStringLiteral("xAI"), QStringLiteral("Llama"), QStringLiteral("Mistral"),
          QStringLiteral("DeepSeek"), QStringLiteral("Qwen"), QStringLiteral("Perplexity"),
          QStringLiteral("UltraThink")}},
        {QStringLiteral("AI 產品"),
         {QStringLiteral("Claude Code"), QStringLiteral("CLAUDE.md"), QStringLiteral("AGENTS.md"),
          QStringLiteral("Cursor"), QStringLiteral("Windsurf"), QStringLiteral("Copilot"),
          QStringLiteral("OpenClaw"), QStringLiteral("Manus"), QStringLiteral("Devin"), QStringLiteral("v0"),
          QStringLiteral("bolt.new"), QStringLiteral("Lovable"), QStringLiteral("Replit"),
          QStringLiteral("Codex"), QStringLiteral("NotebookLM"), QStringLiteral("Sora"),
          QStringLiteral("DALL-E"), QStringLiteral("Midjourney"), QStringLiteral("Flux"),
          QStringLiteral("Stable Diffusion"), QStringLiteral("SDXL"), QStringLiteral("Ideogram"),
          QStringLiteral("Recraft"), QStringLiteral("Adobe Firefly"), QStringLiteral("Aurora"),
          QStringLiteral("Imagen"), QStringLiteral("Nano Banana"), QStringLiteral("Veo"),
          QStringLiteral("Runway"), QStringLiteral("Pika"), QStringLiteral("Dream Machine"),
          QStringLiteral("Seedance"), QStringLiteral("Seedream"), QStringLiteral("Kling"),
          QStringLiteral("Jimeng"), QStringLiteral("Wan"), QStringLiteral("Hunyuan"),
          QStringLiteral("Hailuo"), QStringLiteral("Stability AI"), QStringLiteral("Black Forest Labs"),
          QStringLiteral("Luma AI"), QStringLiteral("MiniMax")}},
        {QStringLiteral("開發工具"),
         {QStringLiteral("GitHub"), QStringLiteral("GitLab"), QStringLiteral("VSCode"),
          QStringLiteral("Xcode"), QStringLiteral("Docker"), QStringLiteral("Kubernetes"),
          QStringLiteral("K8s"), QStringLiteral("Vercel"), QStringLiteral("Supabase"),
          QStringLiteral("Neon"), QStringLiteral("PlanetScale"), QStringLiteral("Upstash"),
          QStringLiteral("QStash"), QStringLiteral("Redis"), QStringLiteral("MongoDB"),
          QStringLiteral("Prisma"), QStringLiteral("Drizzle"), QStringLiteral("pnpm"), QStringLiteral("npm"),
          QStringLiteral("bun"), QStringLiteral("Vite"), QStringLiteral("Next.js"), QStringLiteral("shadcn"),
          QStringLiteral("Tailwind"), QStringLiteral("OpenRouter"), QStringLiteral("Groq"),
          QStringLiteral("Ollama"), QStringLiteral("Terraform"), QStringLiteral("Cloudflare"),
          QStringLiteral("Resend"), QStringLiteral("TanStack Query"), QStringLiteral("Zustand"),
          QStringLiteral("Redux"), QStringLiteral("React"), QStringLiteral("Vue"), QStringLiteral("Svelte"),
          QStringLiteral("Nuxt"), QStringLiteral("Zod"), QStringLiteral("tRPC"), QStringLiteral("n8n"),
          QStringLiteral("Zapier"), QStringLiteral("Make"), QStringLiteral("Homebrew"),
          QStringLiteral("SwiftUI"), QStringLiteral("TestFlight"), QStringLiteral("Playwright")}},
        {QStringLiteral("開發流程"),
         {QStringLiteral("Code Review"), QStringLiteral("PR"), QStringLiteral("Pull Request"),
          QStringLiteral("Merge Request"), QStringLiteral("CI/CD"), QStringLiteral("Deploy"),
          QStringLiteral("Rollback"), QStringLiteral("Refactor"), QStringLiteral("Hotfix"),
          QStringLiteral("Sprint")}},
        {QStringLiteral("術語"),
         {QStringLiteral("RAG"), QStringLiteral("fine-tuning"), QStringLiteral("LoRA"),
          QStringLiteral("embeddings"), QStringLiteral("transformer"), QStringLiteral("token"),
          QStringLiteral("prompt engineering"), QStringLiteral("agentic"), QStringLiteral("MCP"),
          QStringLiteral("LLM"), QStringLiteral("context window"), QStringLiteral("GEO"),
          QStringLiteral("SEO"), QStringLiteral("SEM"), QStringLiteral("STT"), QStringLiteral("TTS"),
          QStringLiteral("VAD"), QStringLiteral("OCR"), QStringLiteral("SaaS"), QStringLiteral("JWT"),
          QStringLiteral("OAuth"), QStringLiteral("API"), QStringLiteral("SDK"), QStringLiteral("CLI"),
          QStringLiteral("UI"), QStringLiteral("UX"), QStringLiteral("Pop-up"), QStringLiteral("Mock Data"),
          QStringLiteral("Telemetry"), QStringLiteral("遙測"), QStringLiteral("Referral"),
          QStringLiteral(".env"), QStringLiteral("package.json"), QStringLiteral("tsconfig"),
          QStringLiteral(".gitignore"), QStringLiteral("Dockerfile"), QStringLiteral("macOS"),
          QStringLiteral("最佳實踐")}},
        {QStringLiteral("語音 AI"),
         {QStringLiteral("Whisper"), QStringLiteral("Murvo"), QStringLiteral("潤飾"), QStringLiteral("語音轉文字")}},
    };
    return builtIn;
}

// Joins the words of the groups in table order, without headings. The first group has 22 words, so
// indexes 0 to 21 come from it and index 22 is the first word of the second group. Inserting a
// word shifts the ones behind it, so an index is no lasting reference to a word.
const QStringList& SystemDictionary::allWords() {
    // The lambda runs once, inside the static's initialiser, so the list can be const from the
    // start. It calls groups(), which must therefore not call back into allWords(): re-entering a
    // static's initialiser is undefined behaviour.
    static const QStringList words = [] {
        QStringList all;
        // No duplicates are removed, so a word placed in two groups would appear twice.
        for (const auto& group : groups()) all += group.words;
        return all;
    }();
    return words;
}

}  // namespace murvo
